#include "files/workbook.h"

#include "files/strangersfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#ifdef Q_OS_UNIX
#include <locale.h>
#endif

#include <xlsxwriter.h>

namespace files {

namespace {

// A results' workbook is a few KiB; what libxlsxwriter left is read back no further than this.
constexpr qint64 maxWorkbookSize = 16 * 1024 * 1024;
constexpr char workbookName[] = "tabela.xlsx";

// Characters as a spreadsheet counts them for a column's width: a UTF-8 sequence is one.
std::size_t characters(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; }));
}

std::size_t characters(const rules::ResultsCell& cell)
{
    if (const int* number = std::get_if<int>(&cell))
        return std::to_string(*number).size();
    if (const std::string* text = std::get_if<std::string>(&cell))
        return characters(*text);
    return 0;
}

// The folder that libxlsxwriter works in, for as long as it writes. It is given names relative to
// it: it opens its files with the C library's narrow names, which on Windows are in the system's
// code page, where a user's temporary folder (under a name like "Đorđe" or "Милош") may have no
// spelling at all.
class WorkingIn {
public:
    explicit WorkingIn(const QString& folder)
        : before_(QDir::currentPath())
        , entered_(QDir::setCurrent(folder))
    {
    }
    ~WorkingIn() { QDir::setCurrent(before_); }
    WorkingIn(const WorkingIn&) = delete;
    WorkingIn& operator=(const WorkingIn&) = delete;
    bool entered() const { return entered_; }

private:
    QString before_;
    bool entered_;
};

// libxlsxwriter prints a column's width with printf's "%.16G", whose decimal point is the
// locale's: in a Serbian or German one "13,71" makes a file that no spreadsheet opens. Qt sets
// the user's locale on Unix; the thread writes in C's for as long as this lives. Elsewhere the C
// library's locale is C's, which Qt leaves as it is.
#ifdef Q_OS_UNIX
class NumbersInC {
public:
    NumbersInC()
        : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t(0)))
        , before_(c_ ? uselocale(c_) : locale_t(0))
    {
    }
    ~NumbersInC()
    {
        if (c_) {
            uselocale(before_);
            freelocale(c_);
        }
    }
    NumbersInC(const NumbersInC&) = delete;
    NumbersInC& operator=(const NumbersInC&) = delete;

private:
    locale_t c_;
    locale_t before_;
};
#else
struct NumbersInC { };
#endif

QString words(lxw_error error)
{
    return error == LXW_ERROR_MEMORY_MALLOC_FAILED ? QStringLiteral("nema dovoljno memorije")
                                                   : QStringLiteral("privremena datoteka tabele ne moze da se napise");
}

} // namespace

std::variant<QByteArray, QString> workbook(const QString& sheet, const std::vector<std::vector<rules::ResultsCell>>& table,
    int headerRows)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("privremeni folder ne moze da se napravi");
    {
        const WorkingIn working(folder.path());
        if (!working.entered())
            return QStringLiteral("privremeni folder ne moze da se otvori");
        [[maybe_unused]] const NumbersInC numbers;
        char here[] = ".";
        lxw_workbook_options options { LXW_FALSE, here, LXW_FALSE };
        lxw_workbook* book = workbook_new_opt(workbookName, &options);
        if (!book)
            return words(LXW_ERROR_MEMORY_MALLOC_FAILED);
        lxw_worksheet* page = workbook_add_worksheet(book, sheet.toUtf8().constData());
        lxw_format* bold = workbook_add_format(book);
        if (bold)
            format_set_bold(bold);
        std::vector<std::size_t> widths;
        lxw_error error = page ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
        for (std::size_t row = 0; row < table.size() && error == LXW_NO_ERROR; ++row) {
            lxw_format* format = int(row) < headerRows ? bold : nullptr;
            const std::vector<rules::ResultsCell>& cells = table[row];
            widths.resize(std::max(widths.size(), cells.size()), 0);
            for (std::size_t column = 0; column < cells.size() && error == LXW_NO_ERROR; ++column) {
                const rules::ResultsCell& cell = cells[column];
                const auto r = lxw_row_t(row);
                const auto c = lxw_col_t(column);
                if (const int* number = std::get_if<int>(&cell))
                    error = worksheet_write_number(page, r, c, *number, format);
                else if (const std::string* text = std::get_if<std::string>(&cell))
                    error = worksheet_write_string(page, r, c, text->c_str(), format);
                // Bold letters are about a tenth wider.
                const std::size_t wide = characters(cell) + (format ? (characters(cell) + 9) / 10 : 0);
                widths[column] = std::max(widths[column], wide);
            }
        }
        // Whole widths, of a character's margin on each side.
        for (std::size_t column = 0; column < widths.size() && error == LXW_NO_ERROR; ++column)
            error = worksheet_set_column(page, lxw_col_t(column), lxw_col_t(column), double(widths[column] + 2), nullptr);
        if (page && headerRows > 0)
            worksheet_freeze_panes(page, lxw_row_t(headerRows), 0);
        // Closing writes the file, and frees the workbook whatever comes of it.
        const lxw_error closed = workbook_close(book);
        if (error == LXW_NO_ERROR)
            error = closed;
        if (error != LXW_NO_ERROR)
            return words(error);
    }
    StrangersFile written = readStrangersFile(folder.filePath(QString::fromLatin1(workbookName)), maxWorkbookSize);
    if (written.fault != StrangersFile::Read)
        return QStringLiteral("privremena datoteka tabele ne moze da se procita");
    return std::move(written.bytes);
}

} // namespace files
