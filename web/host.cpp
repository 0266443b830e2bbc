// The page's host: what a browser lacks or does otherwise. The page has no system fonts, only
// Qt's own; its prompt is a text field of the page's own; a file is saved as a browser saves one,
// to its downloads; it has a full screen of its own; and the program cannot end, since the tab
// stays open.
#include "app/host.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/quiz.h"
#include "web/page.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <cstdlib>
#include <emscripten/emscripten.h>

namespace {

// The page's own prompt (window.tavirnaPrompt, in its index.html): a real text field, which
// on-screen keyboards, input methods, autocorrect and swipe typing all type into, where Qt's
// canvas gets single key presses only. The program waits for it (Asyncify): the page resolves
// the promise with the answer, or with null for none. Every text is UTF-8; the answer is the
// caller's to free.
EM_ASYNC_JS(char*, askPage, (const char* title, const char* question, const char* ok,
                                const char* cancel), {
    const answer = await window.tavirnaPrompt(UTF8ToString(title), UTF8ToString(question),
        UTF8ToString(ok), UTF8ToString(cancel));
    if (answer === null)
        return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const text = _malloc(size);
    stringToUTF8(answer, text, size);
    return text;
});

// The page saves a file as a browser does, to its downloads.
EM_JS(void, downloadFile, (const char* name, const char* type, const char* bytes, int size), {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], { type: UTF8ToString(type) }));
    link.download = UTF8ToString(name);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// What the page's prompt gives, or none when it is cancelled.
std::optional<QString> askInPage(const QString& prompt, const QString& title)
{
    char* answer = askPage(title.toUtf8().constData(), prompt.toUtf8().constData(),
        qtservices::toQString(rules::okButton).toUtf8().constData(),
        qtservices::toQString(rules::cancelButton).toUtf8().constData());
    if (!answer)
        return std::nullopt;
    QString text = QString::fromUtf8(answer);
    std::free(answer);
    return text;
}

// The rules' prompt, in the page above whatever window asks.
std::optional<QString> askRulesInPage(QWidget&, const QString& prompt, const QString& title)
{
    return askInPage(prompt, title);
}

// The page's prompt holds one line: the names separated by commas. Nothing typed is no names.
std::optional<QStringList> askTeamsInPage(QWidget*, const QStringList&)
{
    const std::optional<QString> typed = askInPage(
        QStringLiteral("Imena timova, odvojena zarezom (najvise %1):").arg(rules::maxTeams),
        qtservices::toQString(rules::dialogTitle));
    if (!typed || typed->isEmpty())
        return std::nullopt;
    // Composed, as the rules' prompt gives its answers.
    return typed->normalized(QString::NormalizationForm_C).split(u',');
}

// A browser tells no page whether its download was kept: handed to it, the file counts as saved.
app::Saved download(QWidget&, const app::FileToSave& file)
{
    downloadFile(file.name.toUtf8().constData(), file.type.constData(), file.bytes.constData(), int(file.bytes.size()));
    return { app::Saved::Written, {} };
}

// The Linux build draws with DejaVu Sans, which fontconfig gives for "Sans Serif", at 9 points,
// the size of Qt's generic Unix theme. Qt for WebAssembly embeds DejaVu Sans itself, the same
// version as Debian's, whose glyphs for every letter the game shows are the same, but makes
// Bitstream Vera Sans the default; the page uses the embedded face rather than carry a second
// copy. Qt draws bold text, which the game has none of, from the same face.
void useLinuxFonts()
{
    const QString family = QStringLiteral("DejaVu Sans");
    QApplication::setFont(QFont(family, 9));
    // Before the stand-in that setUpApplication() adds, which would be Vera here.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), family);
}

void tellPageWhatIsShown()
{
    web::announceFirstFrame();
    web::publishShownTexts();
    web::keepKeyboardInWindow();
}

// Where the desktop program ends, the page's window takes no more input and the page says that
// the game is over; the program goes on, idle, until the page is left or reloaded.
void endInPage(QWidget& window)
{
    window.setEnabled(false);
    web::tellPage("tavirna-game-over");
}

} // namespace

const app::Host& app::platformHost()
{
    static const Host host {
        .setFonts = useLinuxFonts,
        .started = tellPageWhatIsShown,
        .opening = web::fitWindowToCanvas,
        .endGame = endInPage,
        .prompt = askRulesInPage,
        .askTeams = askTeamsInPage,
        .saveFile = download,
        // Until the page keeps a night in the browser's own store, it keeps none: the desktop's
        // folder would be the page's memory, gone with the tab, and the night would claim a state
        // kept that is not.
        .nights = {},
        .ownFullScreen = true,
    };
    return host;
}
