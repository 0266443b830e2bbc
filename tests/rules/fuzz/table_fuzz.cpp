// Reads any bytes as a table of rounds. Whatever they are, the reading ends with rounds that read
// back as round files and faults told each in one line with a place in the table, no more of them
// than are told; never a crash, a hang or memory beyond what the size limit allows. A broken
// promise aborts, for the fuzzer to keep the input.
#include "promise.h"
#include "rules/night.h"
#include "rules/table.h"

#include <cstdint>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const rules::Table table = rules::readTable(bytes);
    check(table.problems.size() <= std::size_t(rules::maxTableProblems),
        "no more faults are told than the bound");
    check(table.problemsLeftOut >= 0, "the faults left out are counted");
    check(
        table.problemsLeftOut == 0 || table.problems.size() == std::size_t(rules::maxTableProblems),
        "faults are left out only once the bound is reached");
    check(table.rows.size() <= std::size_t(rules::maxNightRounds),
        "no more rows are kept than a night has rounds");
    check(!table.problems.empty() || !table.rows.empty(), "a table of no rounds is told of");
    int lastRow = 0;
    for (const rules::TableProblem& problem : table.problems) {
        const std::string line = rules::tableProblemText(problem);
        check(!problem.message.empty() && line.find('\n') == std::string::npos
                && line.find('\r') == std::string::npos,
            "a fault says what is wrong, in one line");
        check(problem.row >= 0 && problem.column >= -1, "a fault's place is in the table");
        check(problem.row == 0 || problem.row >= lastRow, "the faults come in row order");
        if (problem.row > 0)
            lastRow = problem.row;
    }
    for (const rules::TableRow& row : table.rows) {
        check(row.row > 0, "a round's row is in the table");
        if (!row.sound)
            continue;
        check(row.photoGiven, "a round names its photograph");
        rules::RoundFile::Texts texts = row.texts;
        texts.photo = "slika.jpg";
        const auto parsed = rules::parseRound(rules::roundText(texts));
        check(std::holds_alternative<std::unique_ptr<rules::RoundFile>>(parsed),
            "a round of the table reads back as a round file");
        const rules::RoundFile::Texts& read
            = std::get<std::unique_ptr<rules::RoundFile>>(parsed)->texts();
        check(read.guessPrompt == texts.guessPrompt && read.guessAnswers == texts.guessAnswers
                && read.lenientAnswers == texts.lenientAnswers && read.warnings.empty(),
            "a round of the table reads back with its own texts and nothing to warn of");
    }
    return 0;
}
