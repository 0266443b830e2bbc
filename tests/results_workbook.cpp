// Writes the results of a night whose teams a spreadsheet could take for something else (Serbian
// and Cyrillic letters, a number, a date, a formula, a decimal number) as the results page saves
// them: DIR/rezultati.xlsx and DIR/rezultati.csv, which workbook_read_back.py reads back.
//   results_workbook DIR
#include "app/results.h"
#include "files/writefile.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    // The application sets the environment's locale, as the game's does.
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("results_workbook DIR\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    using rules::Layer;
    app::Results results(QStringLiteral("vece"),
        { u"Đurđevak Čačak", u"Жути ћилибар", u"0012", u"1/2", u"=A1", u"12,5" },
        [](QWidget&, const app::FileToSave&) { return app::Saved {}; });
    // Two ties (100 and 85), a pass, every team's turns not in the order played, and a round
    // passed over, a row of no team.
    results.showResults(5,
        { { { 0, 0 }, 85, Layer::Picture3 }, { { 1, 1 }, 85, Layer::Picture3 }, { { 2, 2 }, 0, {} },
            { { 0, 3 }, 100, Layer::Picture4 }, { { 1, 4 }, 50, Layer::Picture1 }, { { 2, 5 }, 60, Layer::Picture2 },
            { { 3, 0 }, 15, Layer::Picture1 } },
        { 4 });
    const std::variant<QByteArray, QString> workbook = results.workbook();
    if (const QString* error = std::get_if<QString>(&workbook)) {
        std::fprintf(stderr, "no workbook: %s\n", qPrintable(*error));
        return 1;
    }
    for (const auto& [name, bytes] : { std::pair { "rezultati.xlsx", std::get<QByteArray>(workbook) },
             std::pair { "rezultati.csv", results.csv() } }) {
        const QString error = files::writeWhole(folder.filePath(QString::fromLatin1(name)), bytes, files::Existing::Replace);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(error));
            return 1;
        }
    }
    return 0;
}
