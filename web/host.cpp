// The page's host: what a browser lacks or does otherwise. The page has no system fonts, only
// Qt's own; its prompt and its messages are dialogs of the page's own, and a round or night
// refused is told by the page, which offers the built-in round instead; a file is saved as a
// browser saves one, to its downloads; a quiz night is kept in the browser's IndexedDB; it has a
// full screen of its own; and the program cannot end, since the tab stays open.
#include "app/host.h"
#include "app/screenscale.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/quiz.h"
#include "web/page.h"

#include <QApplication>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>
#include <utility>

namespace {

// The page's own prompt (window.tavirnaPrompt, in its index.html): a real text field, which
// on-screen keyboards, input methods, autocorrect and swipe typing all type into, where Qt's
// canvas gets single key presses only. The program waits for it (Asyncify): the page resolves
// the promise with the answer, or with null for none. Every text is UTF-8; the answer is the
// caller's to free. typeSize is the prompt's type in CSS pixels; 0, the page's own.
EM_ASYNC_JS(char*, askPage, (const char* title, const char* question, const char* ok,
                                const char* cancel, double typeSize), {
    const answer = await window.tavirnaPrompt(UTF8ToString(title), UTF8ToString(question),
        UTF8ToString(ok), UTF8ToString(cancel), typeSize);
    if (answer === null)
        return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const text = _malloc(size);
    stringToUTF8(answer, text, size);
    return text;
});

// The page's own message box (window.tavirnaMessage): Qt's, drawn in the canvas, is nothing that a
// screen reader hears, and the page's Qt could not close one shown before its event loop ran.
// The answers are a JSON array of texts; the number of the one given comes back. typeSize as the
// prompt's.
EM_ASYNC_JS(int, showPageMessage, (const char* title, const char* text, const char* answers, double typeSize), {
    return await window.tavirnaMessage(UTF8ToString(title), UTF8ToString(text), JSON.parse(UTF8ToString(answers)),
        typeSize);
});

// The page tells why the round or night cannot be played, forgets it where it was chosen, and
// offers the built-in round (window.tavirnaRefused). Not waited for: the program ends after it.
EM_JS(void, refuseInPage, (const char* why), { window.tavirnaRefused(UTF8ToString(why)); });

// The page saves a file as a browser does, to its downloads.
EM_JS(void, downloadFile, (const char* name, const char* type, const char* bytes, int size), {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], { type: UTF8ToString(type) }));
    link.download = UTF8ToString(name);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// The page keeps a quiz night's state in the browser's own store, IndexedDB, a record a night by
// its key, in a database of its own beside the page's chosen rounds. One call for each use: 0
// reads what is kept (a 32-bit length and the bytes, or null where nothing is, or the browser
// has no store; a record over limit comes back empty, which is no night), 1 keeps size bytes in
// its place (null once the transaction is complete, else the browser's words), 2 forgets it
// (null, or the words). What comes back is the caller's to free.
EM_ASYNC_JS(char*, useNightStore, (int use, const char* key, const char* bytes, int size, int limit), {
    const words = (error) => {
        const text = String((error && error.message) || error || "IndexedDB");
        const length = lengthBytesUTF8(text) + 1;
        const out = _malloc(length);
        stringToUTF8(text, out, length);
        return out;
    };
    try {
        const database = await new Promise((resolve, reject) => {
            const opening = indexedDB.open("tavirna-melskost-kvizovi", 1);
            opening.onupgradeneeded = () => opening.result.createObjectStore("kvizovi");
            opening.onsuccess = () => resolve(opening.result);
            opening.onerror = () => reject(opening.error);
            opening.onblocked = () => reject(new Error("IndexedDB je zauzet"));
        });
        try {
            const transaction = database.transaction("kvizovi", use === 0 ? "readonly" : "readwrite");
            const complete = new Promise((resolve, reject) => {
                transaction.oncomplete = resolve;
                transaction.onerror = () => reject(transaction.error);
                transaction.onabort = () => reject(transaction.error || new Error("IndexedDB: prekinuto"));
            });
            const store = transaction.objectStore("kvizovi");
            const name = UTF8ToString(key);
            const request = use === 0 ? store.get(name)
                : use === 1 ? store.put(HEAPU8.slice(bytes, bytes + size), name)
                : store.delete(name);
            await complete;
            if (use !== 0)
                return 0;
            const kept = request.result;
            if (kept === undefined)
                return 0;
            const read = kept instanceof Uint8Array && kept.length <= limit ? kept : new Uint8Array(0);
            const out = _malloc(4 + read.length);
            HEAPU32[out >> 2] = read.length;
            HEAPU8.set(read, out + 4);
            return out;
        }
        finally {
            database.close();
        }
    }
    catch (error) {
        return use === 0 ? 0 : words(error);
    }
});

std::optional<QByteArray> loadFromPage(const QString& key)
{
    char* kept = useNightStore(0, key.toUtf8().constData(), nullptr, 0, int(rules::maxKeptNightSize));
    if (!kept)
        return std::nullopt;
    std::uint32_t size = 0;
    std::memcpy(&size, kept, sizeof size);
    QByteArray bytes(kept + sizeof size, qsizetype(size));
    std::free(kept);
    return bytes;
}

QString keepInPage(const QString& key, const QByteArray& bytes)
{
    char* error = useNightStore(1, key.toUtf8().constData(), bytes.constData(), int(bytes.size()), 0);
    if (!error)
        return {};
    QString words = QString::fromUtf8(error);
    std::free(error);
    return words;
}

void forgetInPage(const QString& key)
{
    std::free(useNightStore(2, key.toUtf8().constData(), nullptr, 0, 0));
}

// What the page's prompt gives, or none when it is cancelled. size is the type of its question,
// field and buttons in CSS pixels; 0, the page's own.
std::optional<QString> askInPage(const QString& prompt, const QString& title, double size = 0)
{
    char* answer = askPage(title.toUtf8().constData(), prompt.toUtf8().constData(),
        qtservices::toQString(rules::okButton).toUtf8().constData(),
        qtservices::toQString(rules::cancelButton).toUtf8().constData(), size);
    if (!answer)
        return std::nullopt;
    QString text = QString::fromUtf8(answer);
    std::free(answer);
    return text;
}

// The type that the window gives its dialogs (a quiz night's, as large as its totals) in the
// page's CSS pixels, as large as Qt would draw it there: the window is drawn at its screen's
// scale, and the screen's pixels are the canvas's CSS pixels. 0 where it gives none.
double typeInPage(QWidget* window, const std::optional<QFont>& font)
{
    if (!font || !window)
        return 0;
    const qreal pixels = font->pixelSize() > 0 ? font->pixelSize() : font->pointSizeF() * window->logicalDpiY() / 72;
    return pixels * app::screenScale(*window->screen());
}

// The rules' prompt, in the page above whatever window asks, in the type that the window gives.
std::optional<QString> askRulesInPage(
    QWidget& window, const QString& prompt, const QString& title, const std::optional<QFont>& font)
{
    return askInPage(prompt, title, typeInPage(&window, font));
}

int tellInPage(QWidget* window, const qtservices::Message& message, const std::optional<QFont>& font)
{
    QJsonArray answers = QJsonArray::fromStringList(message.answers);
    if (answers.isEmpty())
        answers.append(qtservices::toQString(rules::okButton));
    const QByteArray json = QJsonDocument(answers).toJson(QJsonDocument::Compact);
    const int given = showPageMessage(message.title.toUtf8().constData(), message.text.toUtf8().constData(), json.constData(),
        typeInPage(window, font));
    return given >= 0 && given < answers.size() ? given : 0;
}

void refusedInPage(const QString& why) { refuseInPage(why.toUtf8().constData()); }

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

// The page has no dialog to choose a form in: the file goes in its first (the results: the
// workbook, which a spreadsheet opens as it is). A browser tells no page whether its download was
// kept: handed to it, the file counts as saved.
app::Saved download(QWidget&, const app::FileToSave& file)
{
    if (file.forms.empty())
        return { app::Saved::Failed, QStringLiteral("nema sta da se sacuva") };
    const app::FileToSave::Form& form = file.forms.front();
    if (!form.error.isEmpty())
        return { app::Saved::Failed, form.error };
    downloadFile(file.name.toUtf8().constData(), form.type.constData(), form.bytes.constData(), int(form.bytes.size()));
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

// Whether a quiz night is under way, which the page asks about before it is left (beforeunload):
// the turn being played is not kept.
EM_JS(void, tellNightUnderway, (bool underway), { window.tavirnaNightUnderway = underway; });

void tellPageWhatIsShown()
{
    web::announceFirstFrame();
    web::publishShownTexts();
    web::keepKeyboardInWindow();
    web::markOnPage("tavirna-set-up");
}

// The application made, then set up, then the first window made: the start-up's stages, marked
// on the page's performance timeline (see web::markOnPage).
void useLinuxFontsAfterMark()
{
    web::markOnPage("tavirna-application");
    useLinuxFonts();
}

void fitWindowAndMark(QWidget& window)
{
    web::fitWindowToCanvas(window);
    // Only the first window's making is the start-up's; a night makes one for each turn.
    static bool first = true;
    if (std::exchange(first, false))
        web::markOnPage("tavirna-window");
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
        .setFonts = useLinuxFontsAfterMark,
        .started = tellPageWhatIsShown,
        .opening = fitWindowAndMark,
        .endGame = endInPage,
        .prompt = askRulesInPage,
        .messageBox = tellInPage,
        .refused = refusedInPage,
        .askTeams = askTeamsInPage,
        .saveFile = download,
        // Not the desktop's folder, which would be the page's memory, gone with the tab.
        .nights = { loadFromPage, keepInPage, forgetInPage },
        .nightUnderway = tellNightUnderway,
        .ownFullScreen = true,
    };
    return host;
}
