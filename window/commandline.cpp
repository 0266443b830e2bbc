/*
 * Turns the program's arguments into either an exit status or a round to play. readCommandLine()
 * only parses and returns a Command with its texts ready; obeyCommandLine() then writes them, runs
 * the checks or opens the round. An int in its result tells the caller to end with that status, a
 * RoundToPlay to go on.
 */
#include "window/commandline.h"

#include "qtservices/qttext.h"
#include "window/console.h"
#include "window/round.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdlib>

namespace window {

namespace {

// Qt's own help text is in English, like its option descriptions; the game speaks Serbian.
QString helpText(const QString& program)
{
    return QStringLiteral(
        "Upotreba: %1 [RUNDA.tavirna]\n"
        "          %1 --check RUNDA.tavirna\n"
        "\n"
        "Kviz sa slikom: tri pitanja skidaju pokrivace sa slike, a pogodak donosi\n"
        "100, 80 ili 60 poena, po pokrivacima koji su jos na slici. Bez argumenta igra\n"
        "ugradjenu rundu; sa datotekom runde igra tu rundu.\n"
        "\n"
        "Opcije:\n"
        "  --check RUNDA.tavirna  proverava rundu bez otvaranja prozora (moze vise puta)\n"
        "  -h, --help             prikazuje ovu pomoc\n"
        "  -v, --version          prikazuje verziju\n")
        .arg(program);
}

} // namespace

Command readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Reads "-check" as "--check" instead of as the letters c, h, e, c and k.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(
        QStringList { QStringLiteral("v"), QStringLiteral("version") });
    // The value name is what makes the option take a value; without it the path would count as a
    // positional argument.
    const QCommandLineOption check(QStringLiteral("check"), QString(), QStringLiteral("RUNDA"));
    parser.addOptions({ help, version, check });
    parser.addPositionalArgument(QStringLiteral("RUNDA"), QString());

    const QString program = QStringLiteral("tavirna-melskost");
    const auto refuse = [&](const QString& why) {
        return Command { Command::Refuse, {},
            program + QStringLiteral(": ") + why
                + QStringLiteral("\nVise u: %1 --help\n").arg(program),
            {} };
    };
    // parse() reports failure by its result, where process() would print Qt's own message and
    // exit. With no unknown option, value(0) is an empty string, which selects the first message.
    if (!parser.parse(arguments)) {
        const QString unknown = parser.unknownOptionNames().value(0);
        return refuse(unknown.isEmpty() ? QStringLiteral("opcija --check trazi datoteku runde")
                                        : QStringLiteral("nepoznata opcija \"%1\"").arg(unknown));
    }
    // Tested before the rest, so "--help a b" shows the help although two rounds are named.
    if (parser.isSet(help))
        return { Command::Help, {}, helpText(program), {} };
    if (parser.isSet(version))
        return { Command::Version, {},
            QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
                + u'\n',
            {} };
    const QStringList rounds = parser.positionalArguments();
    if (parser.isSet(check)) {
        // Each --check takes one path: "--check a --check b" checks both, while "--check a b"
        // leaves b over and is refused.
        if (!rounds.isEmpty())
            return refuse(QStringLiteral("uz --check ide samo jedna datoteka runde"));
        return { Command::Check, {}, {}, parser.values(check) };
    }
    if (rounds.size() > 1)
        return refuse(QStringLiteral("igra se jedna runda, a ne %1").arg(rounds.size()));
    return { Command::Play, rounds.value(0), {}, {} };
}

int checkRounds(const QStringList& paths)
{
    // A failed check does not stop the loop, so every path is reported; one failure is enough for
    // status 1.
    int status = 0;
    for (const QString& path : paths) {
        if (checkRound(path) != 0)
            status = 1;
    }
    return status;
}

int checkRound(const QString& path)
{
    const auto opened = openRound(path);
    if (const auto* error = std::get_if<QString>(&opened)) {
        writeText(Stream::Error, *error + u'\n');
        return 1;
    }
    const auto& round = std::get<OpenedRound>(opened);
    // Warnings leave the status at 0 and go to the error stream, apart from the summary on the
    // output.
    for (const QString& warning : roundWarnings(path, *round.file))
        writeText(Stream::Error, warning + u'\n');
    const rules::Round& rules = round.file->round();
    const auto count = [](const auto& answers) { return QString::number(answers.size()); };
    // The path is joined on outside arg(), so a "%1" in a file's name stays as it is. All six
    // values are strings, which lets one arg() call fill them in together.
    writeText(Stream::Output,
        qtservices::oneLine(path)
            + QStringLiteral(": runda je ispravna: slika %1 x %2, 3 pitanja sa %3, %4 i %5 "
                             "odgovora, pogodak sa %6\n")
                  .arg(QString::number(round.photo.size.width()),
                      QString::number(round.photo.size.height()),
                      count(rules.questions[0].acceptedAnswers),
                      count(rules.questions[1].acceptedAnswers),
                      count(rules.questions[2].acceptedAnswers), count(rules.guess.acceptedAnswers)));
    return 0;
}

std::variant<int, RoundToPlay> obeyCommandLine(int& argc, char** argv)
{
    // Without arguments no application object is made and the round stays empty.
    if (argc <= 1)
        return RoundToPlay();
    // Local to this call: Qt allows one application object at a time, and this one is gone on
    // return, before the caller makes its own.
    const QCoreApplication core(argc, argv);
    // Comes before the parsing, as the version text is built there from the application's name and
    // version.
    nameApplication();
    const Command command = readCommandLine(QCoreApplication::arguments());
    switch (command.action) {
    case Command::Help:
    case Command::Version:
        writeText(Stream::Output, command.text);
        return EXIT_SUCCESS;
    case Command::Refuse:
        writeText(Stream::Error, command.text);
        return EXIT_FAILURE;
    case Command::Check:
        return checkRounds(command.rounds);
    case Command::Play:
        break;
    }
    // A refused round is still returned, holding the refusal, so the caller gets no exit status
    // for it.
    RoundToPlay round = openRound(command.round);
    if (const QString* refused = std::get_if<QString>(&*round))
        writeText(Stream::Error, *refused + u'\n');
    return round;
}

} // namespace window
