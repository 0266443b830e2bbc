// A round in one file: good bundles and hostile ones, made with libzip as any zip tool makes them;
// a round and its bundle played the same; packed and unpacked again.
#include "app/start.h"
#include "board/form1.h"
#include "board/images.h"
#include "commandline/commandline.h"
#include "files/bundle.h"
#include "files/night.h"
#include "files/nightbundle.h"
#include "files/round.h"
#include "hostile.h"
#include "player.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>
#include <zip.h>

namespace {

// One entry of a zip to be made. The tests take a good list from goodEntries() or
// goodNightEntries(), change one thing with with(), plus() or without(), and have zipOf() turn it
// into bytes. withField() and plain byte replacement then make the archives that libzip itself
// would not write. Those bytes are written to a file and opened as the game opens it, and the
// one-line error is compared with the row's pattern.
struct ZipEntry {
    QByteArray name;
    QByteArray bytes;
    // Deflate by default. Entries are stored when their bytes must stay readable in the archive,
    // or when compressing them again would gain nothing.
    zip_int32_t method = ZIP_CM_DEFLATE;
    zip_uint16_t encryption = ZIP_EM_NONE;
    quint32 unixMode = 0; // 0: as libzip writes it
};

// A zip of the entries, in their order.
QByteArray zipOf(const std::vector<ZipEntry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // The archive is built in a memory buffer that grows as libzip writes to it.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    // zip_close() releases the archive's hold on the buffer. This second reference keeps the
    // buffer alive so that it can be read afterwards, and is given back by zip_source_free()
    // below.
    zip_source_keep(target);
    for (const ZipEntry& entry : entries) {
        // The last argument, 0, leaves ownership with the entry. libzip reads the bytes only in
        // zip_close(), so the entries must outlive it, which they do as the caller's.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.constData(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), data, ZIP_FL_ENC_UTF_8);
        // Set by index after the entry is added, as zip_file_add() takes no compression method.
        zip_set_file_compression(archive, zip_uint64_t(index), entry.method, 0);
        if (entry.encryption != ZIP_EM_NONE)
            zip_file_set_encryption(archive, zip_uint64_t(index), entry.encryption, "tajna");
        // Unix keeps the mode in the upper 16 bits of the attributes: 0120777, a symbolic link, is
        // 0xA1FF and becomes 0xA1FF0000. The system has to be given as Unix for a reader to take
        // them so.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, entry.unixMode << 16);
    }
    // Compression and writing happen here, so the size asked for next is known only from now on.
    zip_close(archive);
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    QByteArray out(qsizetype(stat.size), Qt::Uninitialized);
    // The source is read from its start like a file, in one go, since the buffer has exactly the
    // size just reported.
    zip_source_open(target);
    zip_source_read(target, out.data(), stat.size);
    zip_source_close(target);
    zip_source_free(target);
    return out;
}

// The shared good round, made to name the photograph as a bundle does. Rows that need a mismatch
// use hostile::goodRound unchanged, which still asks for photo.jpg.
const QByteArray bundleRound = QByteArray(hostile::goodRound).replace("photo.jpg", "slika.jpg");

// A good bundle's entries, with changes.
std::vector<ZipEntry> goodEntries()
{
    // The type comes first and stored, so that it stands readable at a fixed place near the start
    // of the file. The order of the others carries no such meaning.
    return { { "mimetype", files::bundleMimeType, ZIP_CM_STORE }, { "verzija", "1\n" },
        { "runda.tavirna", bundleRound }, { "slika.jpg", hostile::jpeg(), ZIP_CM_STORE } };
}

// A good night in one file's entries: its type, version and night, naming two rounds, and
// those rounds, each a good bundle.
const QByteArray nightText = "rounds = [\"a.tavirna-paket\", \"b.tavirna-paket\"]\nteams = [\"Plavi\", \"Crveni\"]\n";

// Both rounds are whole bundles inside the night, stored because they are zips already. The names
// must match those in nightText, as a missing round and an extra one are both refused.
std::vector<ZipEntry> goodNightEntries()
{
    return { { "mimetype", files::nightBundleMimeType, ZIP_CM_STORE }, { "verzija", "1\n" },
        { "kviz.tavirna-kviz", nightText }, { "a.tavirna-paket", zipOf(goodEntries()), ZIP_CM_STORE },
        { "b.tavirna-paket", zipOf(goodEntries()), ZIP_CM_STORE } };
}

// Works on its own copy, so the caller's good list stays as it was. The new entry may bear another
// name, which is how rows rename one; a name not in the list changes nothing.
std::vector<ZipEntry> with(std::vector<ZipEntry> entries, const QByteArray& name, const ZipEntry& changed)
{
    for (ZipEntry& entry : entries) {
        if (entry.name == name)
            entry = changed;
    }
    return entries;
}

// Adds at the end without looking for the same name, which libzip itself would refuse to add
// twice.
std::vector<ZipEntry> plus(std::vector<ZipEntry> entries, const ZipEntry& added)
{
    entries.push_back(added);
    return entries;
}

std::vector<ZipEntry> without(std::vector<ZipEntry> entries, const QByteArray& name)
{
    std::erase_if(entries, [&](const ZipEntry& entry) { return entry.name == name; });
    return entries;
}

// The little-endian 32-bit field at offset after each of the headers that start with signature
// and name the entry, set to value: a zip whose headers lie, consistently.
QByteArray withField(QByteArray zip, const QByteArray& name, quint32 value)
{
    // An entry's unpacked size stands in two places, its local header and the central directory,
    // each with its own offsets for the size and the name. Changing just one would make the
    // headers disagree, which is another fault than the one wanted.
    for (const auto& [signature, offset, nameAt] :
        { std::tuple { QByteArray("PK\x03\x04"), 22, 30 }, std::tuple { QByteArray("PK\x01\x02"), 24, 46 } }) {
        // Goes on 4 bytes after each find, past the signature, so the search always moves forward.
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
            // Leaves other entries alone, and chance finds of the signature inside compressed
            // data. Only the length of the name given is compared, so a longer name that starts
            // with it would match as well.
            if (zip.mid(at + nameAt, name.size()) != name)
                continue;
            // Lowest byte first: a value of 100 is written as 64 00 00 00 in hexadecimal.
            for (int i = 0; i < 4; ++i)
                zip[at + offset + i] = char((value >> (8 * i)) & 0xFF);
        }
    }
    return zip;
}

// Empty for a round that opened, so it can be put into any failure message without std::get
// throwing.
QString why(const std::variant<files::OpenedRound, QString>& opened)
{
    return opened.index() == 1 ? std::get<QString>(opened) : QString();
}

// Form1's first frame for a round, as the player sees it.
QImage firstFrame(const files::OpenedRound& round)
{
    auto form = board::openForm1(round.file->round(), board::photographImages(round.photo, round.fittingRatio1));
    // A null image stands for a form that did not open or show. Callers check for it, since two
    // null images compare equal.
    if (!form || !QTest::qWaitForWindowExposed(form.get()))
        return {};
    return form->grab().toImage();
}

} // namespace

// All the tests and data rows share one folder, so a file left by one is still there for the next.
// Tests therefore use their own file names, overwrite what they wrote, or remove it first.
class BundlesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Stops a test before it writes anything if the temporary folder could not be made.
    void init() { QVERIFY(folder.isValid()); }

    void goodBundleOpens();
    void hostileBundleIsRefused_data();
    void hostileBundleIsRefused();
    void goodNightInOneFileOpens();
    void hostileNightInOneFileIsRefused_data();
    void hostileNightInOneFileIsRefused();
    void roundAndItsBundlePlayTheSame();
    void packedAndUnpackedAgain();
    void unpackedNeverOverAnythingNorThroughALink_data();
    void unpackedNeverOverAnythingNorThroughALink();
    void bundleNameWithAControlCharacterIsNotUnpacked();

private:
    QTemporaryDir folder;
};

void BundlesTest::goodBundleOpens()
{
    const QString path = folder.filePath(QStringLiteral("dobar.tavirna-paket"));
    write(path, zipOf(goodEntries()));
    const auto opened = files::openRound(path);
    QVERIFY2(opened.index() == 0, qPrintable(why(opened)));
    const auto& round = std::get<files::OpenedRound>(opened);
    QCOMPARE(QStringView(round.file->round().questions[0].prompt), u"Prvo?");
    // The photograph comes out byte for byte, not decoded and encoded again.
    QCOMPARE(round.photo.bytes, hostile::jpeg());
    // A file manager knows it by its first bytes, as it knows an OpenDocument file.
    const QByteArray bytes = files::makeBundle(bundleRound, QStringLiteral("slika.jpg"), hostile::jpeg());
    // A local header is 30 bytes long and its name follows, so "mimetype" takes bytes 30 to 37 and
    // the type itself starts at 38.
    QCOMPARE(bytes.mid(30, 8), QByteArray("mimetype"));
    // sizeof counts the string's closing zero, which the file does not hold, hence the 1 taken
    // off.
    QCOMPARE(bytes.mid(38, qsizetype(sizeof files::bundleMimeType) - 1), QByteArray(files::bundleMimeType));
    QVERIFY(files::readBundle(bytes).index() == 0);
    // As the page gives them, bytes already read.
    QVERIFY2(files::openBundleBytes(QStringLiteral("dobar"), bytes).index() == 0,
        qPrintable(why(files::openBundleBytes(QStringLiteral("dobar"), bytes))));
    // A round's plain text given as a bundle is refused under the name passed in, as there is no
    // path to show.
    QCOMPARE(why(files::openBundleBytes(QStringLiteral("tekst.tavirna"), bundleRound)),
        QStringLiteral("tekst.tavirna: to nije paket runde"));
}

// Each row spoils one thing in a good bundle, so its error can come from nothing else. The
// patterns are regular expressions, so dots, brackets and question marks meant literally are
// escaped.
void BundlesTest::hostileBundleIsRefused_data()
{
    QTest::addColumn<QByteArray>("bundle");
    QTest::addColumn<QString>("error"); // after "FILE: ", a regular expression

    const auto row = [](const char* name, const QByteArray& bundle, const char* error) {
        QTest::newRow(name) << bundle << QString::fromUtf8(error);
    };
    const auto good = goodEntries();
    // Only the four opening bytes are a zip's; libzip finds no archive behind them.
    row("no zip", "PK\x03\x04 and nothing of a zip", "to nije paket runde: datoteka nije zip ili je ostecena");
    // The four good entries and one more give the 5 in the message.
    row("five entries", zipOf(plus(good, { "citaj.txt", "x" })),
        R"(paket ima vise stavki \(5\) nego sto runda treba \(4\))");
    row("an entry of another name", zipOf(with(good, "slika.jpg", { "slika.gif", hostile::jpeg() })),
        R"(nepoznata stavka u paketu: "slika.gif")");
    row("a folder", zipOf(with(good, "slika.jpg", { "slike/", {} })), R"(nepoznata stavka u paketu: "slike/")");
    row("an entry up and out", zipOf(with(good, "runda.tavirna", { "../runda.tavirna", bundleRound })),
        R"(stavka "\.\./runda\.tavirna" izlazi iz paketa)");
    row("an absolute name", zipOf(with(good, "runda.tavirna", { "/tmp/runda.tavirna", bundleRound })),
        R"(stavka "/tmp/runda\.tavirna" izlazi iz paketa)");
    row("a Windows drive", zipOf(with(good, "runda.tavirna", { "C:runda.tavirna", bundleRound })),
        R"(stavka "C:runda\.tavirna" izlazi iz paketa)");
    // In a zip a link is an entry whose mode says so and whose bytes are the path it points to.
    row("a link", zipOf(with(good, "slika.jpg", { "slika.jpg", "/etc/passwd", ZIP_CM_STORE, ZIP_EM_NONE, 0120777 })),
        R"(stavka "slika\.jpg" je veza, a ne datoteka)");
    // libzip will not add the same name twice, so the second entry goes in as "runda.tavirnb" and
    // is renamed in the finished bytes. Both names have the same length, so no offset in the zip
    // moves. The photograph is left out to keep the count at four.
    row("an entry twice",
        zipOf(plus(without(good, "slika.jpg"), { "runda.tavirnb", bundleRound })).replace("runda.tavirnb", "runda.tavirna"),
        "to nije paket runde: datoteka nije zip ili je ostecena");
    // 17 MiB of nothing deflates to 17 KiB: refused by its header, never inflated.
    row("a zip bomb for a photograph",
        zipOf(with(good, "slika.jpg", { "slika.jpg", QByteArray(17 * 1024 * 1024, '\0') })),
        R"(stavka "slika\.jpg" je veca od 16 MB)");
    // Its headers say 100 bytes; it inflates to 1 MiB, and reading stops at the round's limit.
    row("a round whose headers lie",
        withField(zipOf(with(good, "runda.tavirna", { "runda.tavirna", bundleRound + QByteArray(1024 * 1024, '#') })),
            "runda.tavirna", 100),
        R"(stavka "runda\.tavirna" (je veca od 64 kB|je ostecena))");
    // Made where the libzip that makes them can (Debian's; the game's own for Windows and the
    // page has neither).
    if (zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        row("an encrypted entry", zipOf(with(good, "runda.tavirna", { "runda.tavirna", bundleRound, ZIP_CM_DEFLATE, ZIP_EM_AES_256 })),
            R"(stavka "runda\.tavirna" je sifrovana)");
    // Asked first, because a libzip built without bzip2 could not make this archive.
    if (zip_compression_method_supported(ZIP_CM_BZIP2, 1))
        row("bzip2", zipOf(with(good, "runda.tavirna", { "runda.tavirna", bundleRound, ZIP_CM_BZIP2 })),
            R"(stavka "runda\.tavirna" je sabijena nepoznatim nacinom)");
    // Stored, the version's two bytes stand as they are, right before the next header's "PK".
    // Changing the 1 to a 2 leaves the checksum wrong, so the entry counts as damaged and not as
    // version 2.
    row("a damaged entry", zipOf(with(good, "verzija", { "verzija", "1\n", ZIP_CM_STORE })).replace("1\nPK", "2\nPK"),
        R"(stavka "verzija" je ostecena)");
    row("another type", zipOf(with(good, "mimetype", { "mimetype", "application/zip", ZIP_CM_STORE })),
        R"(paket nije runda ove igre \(tip "application/zip"\))");
    // A well-formed version 2 is refused with advice to use a newer game, not as damage.
    row("a newer version", zipOf(with(good, "verzija", { "verzija", "2\n" })),
        R"(nepoznata verzija paketa "2": otvorite ga novijom verzijom igre)");
    row("no type", zipOf(without(good, "mimetype")), R"(u paketu nedostaje stavka "mimetype")");
    row("no round", zipOf(without(good, "runda.tavirna")), R"(u paketu nedostaje stavka "runda\.tavirna")");
    // Either name would do, so the message offers both.
    row("no photograph", zipOf(without(good, "slika.jpg")), R"(u paketu nedostaje slika "slika\.jpg" ili "slika\.png")");
    row("no version", zipOf(without(good, "verzija")), R"(u paketu nedostaje stavka "verzija")");
    // A second photograph instead of the version: one entry too few for the one, too many for
    // the other.
    row("two photographs", zipOf(plus(without(good, "verzija"), { "slika.png", hostile::jpeg() })),
        R"(u paketu nedostaje stavka "verzija")");
    // What is inside: placed in the round inside the bundle.
    row("a round naming another photograph",
        zipOf(with(good, "runda.tavirna", { "runda.tavirna", hostile::goodRound })),
        R"(/runda\.tavirna:1:9: u paketu je slika "slika\.jpg", a runda trazi "photo\.jpg")");
    row("a round that is no TOML",
        zipOf(with(good, "runda.tavirna", { "runda.tavirna", QByteArray(bundleRound).replace("[guess]", "[guess") })),
        R"(/runda\.tavirna:2:7: naslov tabele nije ispravan.*)");
    // The fault is in the picture but is placed in the round, at 1:9, where the photograph is
    // named.
    row("a photograph that is none", zipOf(with(good, "slika.jpg", { "slika.jpg", "nije slika" })),
        R"(/runda\.tavirna:1:9: .+)");
    // The file as a whole is over the limit, so the message speaks of the file and not of an
    // entry.
    row("too large a file", "PK\x03\x04" + QByteArray(18 * 1024 * 1024, 'x'), R"(datoteka je veca od .+)");
}

void BundlesTest::hostileBundleIsRefused()
{
    QFETCH(QByteArray, bundle);
    QFETCH(QString, error);
    const QString path = folder.filePath(QStringLiteral("los.tavirna-paket"));
    write(path, bundle);
    const auto opened = files::openRound(path);
    QVERIFY2(opened.index() == 1, "a hostile bundle was opened");
    const QString message = std::get<QString>(opened);
    // Names from inside the bundle end up in messages, and none of them may break the message into
    // more lines.
    QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    // The message must match from end to end. After the path comes ": " for a fault of the bundle
    // itself, or nothing when the pattern goes on with a place inside it, as in
    // "los.tavirna-paket/runda.tavirna:1:9: ...". The path is escaped because its dots would match
    // any character.
    const QRegularExpression expected(QRegularExpression::anchoredPattern(QRegularExpression::escape(path) + QStringLiteral("(: |)") + error));
    QVERIFY2(expected.match(message).hasMatch(), qPrintable(message));
}

void BundlesTest::goodNightInOneFileOpens()
{
    const QString path = folder.filePath(QStringLiteral("vece.tavirna-kviz-paket"));
    write(path, zipOf(goodNightEntries()));
    // Recognized as a night before it is opened.
    QVERIFY(files::isNight(path));
    const auto opened = files::openNight(path);
    QVERIFY2(opened.index() == 0, opened.index() == 1 ? qPrintable(std::get<QString>(opened)) : "");
    const auto& night = std::get<files::Night>(opened);
    // The night is called after its file, without the extension.
    QCOMPARE(night.name, QStringLiteral("vece"));
    // These look like paths but name entries inside the file: there is no folder
    // "vece.tavirna-kviz-paket" on disk. They must be passed to night.open, not to
    // files::openRound().
    QCOMPARE(night.rounds, (QStringList { path + QStringLiteral("/a.tavirna-paket"), path + QStringLiteral("/b.tavirna-paket") }));
    QCOMPARE(night.teams.size(), std::size_t(2));
    // Its rounds are opened from memory, as the night window opens them when their turns come.
    QVERIFY(night.open);
    for (const QString& round : night.rounds) {
        const auto read = night.open(round);
        QVERIFY2(read.index() == 0, qPrintable(why(read)));
        QCOMPARE(std::get<files::OpenedRound>(read).photo.bytes, hostile::jpeg());
    }
    // The type first, where a file manager reads it, as in a round's bundle.
    const QByteArray made = files::makeNightBundle(nightText,
        { { "a.tavirna-paket", zipOf(goodEntries()) }, { "b.tavirna-paket", zipOf(goodEntries()) } });
    // The same offsets as in a round's bundle: the name from byte 30, the type from byte 38.
    QCOMPARE(made.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(made.mid(38, qsizetype(sizeof files::nightBundleMimeType) - 1), QByteArray(files::nightBundleMimeType));
    QVERIFY(files::nightOfBundle(QStringLiteral("vece"), made).index() == 0);
    // Whatever its name says: a night's file that is a zip is a night in one file.
    const QString named = folder.filePath(QStringLiteral("vece.tavirna-kviz"));
    // The extension here is the one of a night's plain text file, while the bytes are a zip.
    write(named, made);
    QVERIFY(files::openNight(named).index() == 0);
    // A name that no zip tool nor file system refuses, numbered in the night's order.
    QCOMPARE(files::nightBundleRoundName(3, QStringLiteral("Tesla/Edison: ko? \u0001")),
        QStringLiteral("03 Tesla_Edison_ ko_ _.tavirna-paket"));
    // The number is padded to two digits, as the 03 above, and a longer one is kept whole.
    // Cyrillic letters stay; the colon becomes an underscore.
    QCOMPARE(files::nightBundleRoundName(100, QStringLiteral("Ćirilica: Ђура")), QStringLiteral("100 Ćirilica_ Ђура.tavirna-paket"));
}

// As for a round's bundle, with the faults that only a night can have: rounds missing, left over,
// nested or of the wrong kind.
void BundlesTest::hostileNightInOneFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("night");
    QTest::addColumn<QString>("error"); // after "FILE: " or "FILE/", a regular expression

    const auto row = [](const char* name, const QByteArray& night, const char* error) {
        QTest::newRow(name) << night << QString::fromUtf8(error);
    };
    const auto good = goodNightEntries();
    // Made once and used for many rows, as each needs a good round under a wrong name or in a
    // wrong place.
    const QByteArray round = zipOf(goodEntries());
    row("no zip", "PK\x03\x04 and nothing of a zip", "to nije paket kviza: datoteka nije zip ili je ostecena");
    row("a round that is a link", zipOf(with(good, "b.tavirna-paket", { "b.tavirna-paket", "/etc/passwd", ZIP_CM_STORE, ZIP_EM_NONE, 0120777 })),
        R"(stavka "b\.tavirna-paket" je veza, a ne datoteka)");
    row("a round up and out", zipOf(with(good, "b.tavirna-paket", { "../b.tavirna-paket", round, ZIP_CM_STORE })),
        R"(stavka "\.\./b\.tavirna-paket" izlazi iz paketa)");
    row("an absolute name", zipOf(with(good, "b.tavirna-paket", { "/tmp/b.tavirna-paket", round, ZIP_CM_STORE })),
        R"(stavka "/tmp/b\.tavirna-paket" izlazi iz paketa)");
    row("a round in a folder", zipOf(with(good, "b.tavirna-paket", { "runde/b.tavirna-paket", round, ZIP_CM_STORE })),
        R"(nepoznata stavka u paketu: "runde/b\.tavirna-paket")");
    row("an entry of another kind", zipOf(plus(good, { "citaj.txt", "x" })), R"(nepoznata stavka u paketu: "citaj\.txt")");
    row("more entries than a night has rounds", zipOf([&] {
        auto many = good;
        // The names are all different and of the right kind, so nothing but their number is wrong:
        // the five good entries and these 100 make the 105 in the message.
        for (int i = 0; i < 100; ++i)
            many.push_back({ QByteArray::number(i) + ".tavirna-paket", round, ZIP_CM_STORE });
        return many;
    }()),
        R"(paket kviza ima vise stavki \(105\) nego sto kviz moze da ima \(103\))");
    // 100 KiB of blanks deflate to a few hundred bytes: refused by its header, never inflated.
    row("a night's file too large", zipOf(with(good, "kviz.tavirna-kviz", { "kviz.tavirna-kviz", nightText + QByteArray(100 * 1024, ' ') })),
        R"(stavka "kviz\.tavirna-kviz" je veca od 64 kB)");
    // Starts as a zip does, so that it is refused for its size and not for being no bundle. The
    // zeros deflate to very little, which keeps the night's own file small.
    row("a round too large", zipOf(with(good, "b.tavirna-paket", { "b.tavirna-paket", "PK\x03\x04" + QByteArray(18 * 1024 * 1024, '\0') })),
        R"(stavka "b\.tavirna-paket" je veca od 17 MB)");
    row("a round whose headers lie",
        withField(zipOf(with(good, "kviz.tavirna-kviz", { "kviz.tavirna-kviz", nightText + QByteArray(1024 * 1024, '#') })),
            "kviz.tavirna-kviz", 100),
        R"(stavka "kviz\.tavirna-kviz" (je veca od 64 kB|je ostecena))");
    // Placed at the name in the night's list: in the first line of nightText the quote that opens
    // "b.tavirna-paket" is the 30th character.
    row("a round missing", zipOf(without(good, "b.tavirna-paket")),
        R"(/kviz\.tavirna-kviz:1:30: u paketu nema runde "b\.tavirna-paket")");
    // The opposite case: an entry the night never names is refused too, not passed over.
    row("a round that the night does not play", zipOf(plus(good, { "c.tavirna-paket", round, ZIP_CM_STORE })),
        R"(runda "c\.tavirna-paket" je u paketu, a kviz je ne igra)");
    // A night is a zip as well, so its first bytes alone would not tell it from a round.
    row("a night inside the night", zipOf(with(good, "b.tavirna-paket", { "b.tavirna-paket", zipOf(good), ZIP_CM_STORE })),
        R"(stavka "b\.tavirna-paket" je ceo kviz, a u kvizu mogu da budu samo runde)");
    row("a round that is no bundle", zipOf(with(good, "b.tavirna-paket", { "b.tavirna-paket", bundleRound })),
        R"(stavka "b\.tavirna-paket" nije paket runde)");
    // A good bundle, but of a round; the message says so instead of calling the file damaged.
    row("a round's bundle for a night", round, "to je paket jedne runde, a ne kviz");
    row("another type", zipOf(with(good, "mimetype", { "mimetype", "application/zip", ZIP_CM_STORE })),
        R"(paket nije kviz ove igre \(tip "application/zip"\))");
    row("a newer version", zipOf(with(good, "verzija", { "verzija", "2\n" })),
        R"(nepoznata verzija paketa kviza "2": otvorite ga novijom verzijom igre)");
    row("no night", zipOf(without(good, "kviz.tavirna-kviz")), R"(u paketu kviza nedostaje stavka "kviz\.tavirna-kviz")");
    // The path is looked up as a name among the entries, and none bears it, so it fails like any
    // other missing round.
    row("a night that names a path", zipOf(with(good, "kviz.tavirna-kviz", { "kviz.tavirna-kviz", QByteArray(nightText).replace("\"b.", "\"../b.") })),
        R"(/kviz\.tavirna-kviz:1:30: u paketu nema runde "\.\./b\.tavirna-paket")");
    row("a night of a bad key", zipOf(with(good, "kviz.tavirna-kviz", { "kviz.tavirna-kviz", "rundes = []\n" })),
        R"(/kviz\.tavirna-kviz:1:1: .+)");
    // (Grown to its size, sparse, where it is written.)
    row("too large a file", "PK\x03\x04", R"(datoteka je veca od .+)");
}

void BundlesTest::hostileNightInOneFileIsRefused()
{
    QFETCH(QByteArray, night);
    QFETCH(QString, error);
    const QString path = folder.filePath(QStringLiteral("los.tavirna-kviz-paket"));
    write(path, night);
    // True for the last row alone, as the first one goes on after these four bytes. The file is
    // grown to 1 MiB over the limit here, so the row need not hold that much in memory.
    if (night == "PK\x03\x04")
        QVERIFY(QFile(path).resize(qint64(files::maxNightBundleSize + 1) * 1024 * 1024));
    const auto opened = files::openNight(path);
    QVERIFY2(opened.index() == 1, "a hostile night was opened");
    const QString message = std::get<QString>(opened);
    QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    // The same frame as for a round's bundle: the path, then ": " or a place inside the file.
    const QRegularExpression expected(QRegularExpression::anchoredPattern(QRegularExpression::escape(path) + QStringLiteral("(: |)") + error));
    QVERIFY2(expected.match(message).hasMatch(), qPrintable(message));
    // Takes away the file after each row, the grown one among them.
    QFile::remove(path);
}

void BundlesTest::roundAndItsBundlePlayTheSame()
{
    const QString round = QStringLiteral(TAVIRNA_EXAMPLES "/ribar/ribar.tavirna");
    const QString bundle = folder.filePath(QStringLiteral("ribar.tavirna-paket"));
    // These functions return the exit status of the command: 0 when done, 1 when refused.
    QCOMPARE(commandline::packRound(round, bundle), 0);
    QCOMPARE(commandline::checkRound(bundle), 0);

    const auto fromRound = files::openRound(round);
    const auto fromBundle = files::openRound(bundle);
    // why() is empty for the one that opened, so the joined text shows just what failed.
    QVERIFY2(fromRound.index() == 0 && fromBundle.index() == 0, qPrintable(why(fromRound) + why(fromBundle)));
    const auto& a = std::get<files::OpenedRound>(fromRound);
    const auto& b = std::get<files::OpenedRound>(fromBundle);
    // Packing must neither encode the photograph again nor change the texts compared below.
    QCOMPARE(b.photo.bytes, a.photo.bytes);
    QCOMPARE(b.file->texts().guessAnswers, a.file->texts().guessAnswers);
    for (std::size_t i = 0; i < a.file->texts().questions.size(); ++i) {
        QCOMPARE(b.file->texts().questions[i].prompt, a.file->texts().questions[i].prompt);
        QCOMPARE(b.file->texts().questions[i].answers, a.file->texts().questions[i].answers);
    }
    const QImage shown = firstFrame(a);
    // Checked first, as two forms that both failed to show would give equal null images.
    QVERIFY(!shown.isNull());
    // Compared pixel by pixel, which covers the layout as well as the texts and the picture.
    QCOMPARE(firstFrame(b), shown);
}

// Follows one round through packing and unpacking, and checks on the way that neither step writes
// over a file.
void BundlesTest::packedAndUnpackedAgain()
{
    // A round with every text that needs escaping, packed, then given back.
    const QString round = folder.filePath(QStringLiteral("svasta.tavirna"));
    // A PNG this time, so that the photograph's extension has to be carried through the bundle as
    // well.
    write(folder.filePath(QStringLiteral("photo.png")), hostile::encoded(hostile::picture({ 300, 200 }), "png"));
    // The prompt gets a quote, a backslash and a tab, the answers Cyrillic letters and a control
    // character. All of them have to be written so that the same text is read back.
    write(round,
        "lenient_answers = true\n"
        + QByteArray(hostile::goodRound)
              .replace("photo.jpg", "photo.png")
              .replace("\"Prvo?\"", R"("Navodnik \" i kosa crta \\ i\ttab?")")
              .replace("\"jedan\"", "\"Шабац\", \"\\u0007zvono\""));
    const QString bundle = folder.filePath(QStringLiteral("svasta.tavirna-paket"));
    QCOMPARE(commandline::packRound(round, bundle), 0);
    QCOMPARE(commandline::packRound(round, bundle), 1); // never over a file there is

    const QString out = folder.filePath(QStringLiteral("vraceno"));
    QCOMPARE(commandline::unpackBundle(bundle, out), 0);
    // The bundle calls its photograph slika.png; unpacking names it after the bundle, like the
    // round beside it.
    QVERIFY(QFile::exists(out + QStringLiteral("/svasta.png")));
    QCOMPARE(commandline::unpackBundle(bundle, out), 1); // nor over these
    // A round's text is no bundle, even where nothing of its name is in the way.
    const QString empty = folder.filePath(QStringLiteral("prazan"));
    // Tried in a folder of its own, so that the refusal cannot come from files already there.
    QCOMPARE(commandline::unpackBundle(round, empty), 1);
    QVERIFY(!QFile::exists(empty + QStringLiteral("/svasta.tavirna")));

    const auto original = files::openRound(round);
    const auto unpacked = files::openRound(out + QStringLiteral("/svasta.tavirna"));
    QVERIFY2(original.index() == 0 && unpacked.index() == 0, qPrintable(why(original) + why(unpacked)));
    const auto& a = std::get<files::OpenedRound>(original);
    const auto& b = std::get<files::OpenedRound>(unpacked);
    QCOMPARE(b.photo.bytes, a.photo.bytes);
    QVERIFY(b.file->texts().lenientAnswers);
    QCOMPARE(b.file->texts().questions[0].prompt, a.file->texts().questions[0].prompt);
    // Compared with the literal text as well, since both files could be misread in the same way
    // and still agree.
    QCOMPARE(QStringView(b.file->texts().questions[0].prompt), u"Navodnik \" i kosa crta \\ i\ttab?");
    QCOMPARE(b.file->texts().questions[0].answers, a.file->texts().questions[0].answers);
    QCOMPARE(b.file->texts().guessAnswers, a.file->texts().guessAnswers);
}

// Each row puts one thing in the way of a file that unpacking ribar.tavirna-paket would write: the
// round or its photograph.
void BundlesTest::unpackedNeverOverAnythingNorThroughALink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("linkTo"); // empty: a file of that name
    // Nothing exists at the link's target, so a plain check whether the name exists would say no,
    // and writing would create a file in "negde".
    QTest::newRow("a link to nothing as the photograph's name") << QStringLiteral("ribar.jpg") << QStringLiteral("negde/meta");
    QTest::newRow("a link to nothing as the round's name") << QStringLiteral("ribar.tavirna") << QStringLiteral("negde/meta");
    QTest::newRow("a link to a folder as the photograph's name") << QStringLiteral("ribar.jpg") << QStringLiteral("negde");
    QTest::newRow("a photograph of that name") << QStringLiteral("ribar.jpg") << QString();
    QTest::newRow("a round of that name") << QStringLiteral("ribar.tavirna") << QString();
}

void BundlesTest::unpackedNeverOverAnythingNorThroughALink()
{
    QFETCH(QString, name);
    QFETCH(QString, linkTo);
    const QString bundle = folder.filePath(QStringLiteral("ribar.tavirna-paket"));
    // The folder is shared by the rows, and packRound() refuses to write over the bundle of the
    // row before.
    QFile::remove(bundle);
    QCOMPARE(commandline::packRound(QStringLiteral(TAVIRNA_EXAMPLES "/ribar/ribar.tavirna"), bundle), 0);
    QDir out(folder.filePath(QStringLiteral("u-putu")));
    // Every row starts with an empty folder that holds only "negde", the place where the links
    // lead.
    QVERIFY(out.removeRecursively() && QDir().mkpath(out.filePath(QStringLiteral("negde"))));
    if (linkTo.isEmpty())
        write(out.filePath(name), "ne dirati");
    else
        QVERIFY(QFile::link(linkTo, out.filePath(name)));
    // Lists the folder and "negde", so that a file written through a link shows up too.
    // QDir::System is there because Qt leaves out links to nothing without it.
    const auto everything = [&] {
        return QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            + QDir(out.filePath(QStringLiteral("negde"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = everything();

    QCOMPARE(commandline::unpackBundle(bundle, out.path()), 1);
    // Nothing added and nothing removed: when one of the two names is taken, the other file must
    // not be left behind either.
    QCOMPARE(everything(), before);
    if (linkTo.isEmpty()) {
        // The list of names cannot tell whether the file was written over, so its content is read
        // too.
        QFile file(out.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("ne dirati"));
    }
}

void BundlesTest::bundleNameWithAControlCharacterIsNotUnpacked()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows allows no control character in a file's name");
#endif
    // The round written would name its photograph so, which --check refuses.
    const QString bundle = folder.filePath(QStringLiteral("ri\tbar.tavirna-paket"));
    // Packing accepts such a name; it is unpacking that refuses it, since there the name would
    // pass into the files written.
    QCOMPARE(commandline::packRound(QStringLiteral(TAVIRNA_EXAMPLES "/ribar/ribar.tavirna"), bundle), 0);
    const QString out = folder.filePath(QStringLiteral("kontrolni"));
    QCOMPARE(commandline::unpackBundle(bundle, out), 1);
    // The refusal comes before anything is made, even the folder.
    QVERIFY(!QFileInfo::exists(out));
}

QTEST_MAIN(BundlesTest)
#include "bundles_test.moc"
