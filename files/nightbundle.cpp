/*
 * Reads and writes a quiz night kept in one zip. readNightBundle has readZip hold the entries to
 * the names and sizes given here, then sorts them by name and checks the type, the version and the
 * night's presence; makeNightBundle lays out the same entries for makeZip. Both ask isRoundEntry
 * which names a round may have, and nightBundleRoundName builds names to suit it. The night's text
 * is passed on unparsed.
 */
#include "files/nightbundle.h"

#include "qtservices/qttext.h"
#include "rules/night.h"

#include <optional>

namespace files {

namespace {

constexpr char typeEntry[] = "mimetype";
constexpr char versionEntry[] = "verzija";

// sizeof counts the closing zero, hence the - 1: a name needs more than the extension's 14
// characters. "01 Tesla.tavirna-paket" passes, "a/b.tavirna-paket" does not.
bool isRoundEntry(const QByteArray& name)
{
    return name.endsWith(bundleExtension) && name.size() > qsizetype(sizeof(bundleExtension) - 1)
        && !name.contains('/') && !name.contains('\\') && !name.startsWith('.');
}

QString quoted(const QByteArray& name)
{
    return u'"' + qtservices::oneLine(QString::fromUtf8(name)) + u'"';
}

// Where a zip names its type: the first entry's name and its stored text, at fixed places, as
// makeZip writes a type first.
bool namesType(const QByteArray& bytes, const char* type)
{
    // A zip's first header takes 30 bytes, the 8 of "mimetype" follow, and the text starts at 38.
    // Bytes that end sooner give a shorter piece and so no match.
    return bytes.mid(30, 8) == typeEntry && bytes.mid(38, qsizetype(qstrlen(type))) == type;
}

} // namespace

std::variant<NightBundle, QString> readNightBundle(const QByteArray& bytes)
{
    // A round's bundle given for a night is told as such, before its entries would be refused.
    if (namesType(bytes, bundleMimeType))
        return QStringLiteral("to je paket jedne runde, a ne kviz");
    // The three are the type, the version and the night's own file.
    const int most = rules::maxNightRounds + 3;
    const auto read = readZip(bytes,
        { [](qint64 count) {
             return QStringLiteral(
                 "paket kviza ima vise stavki (%1) nego sto kviz moze da ima (%2)")
                 .arg(count)
                 .arg(rules::maxNightRounds + 3);
         },
            QStringLiteral("to nije paket kviza: datoteka nije zip ili je ostecena"), most,
            qint64(maxNightBundleSize) * 1024 * 1024,
            [](const QByteArray& name) {
                if (name == typeEntry)
                    return qint64(64);
                if (name == versionEntry)
                    return qint64(16);
                if (name == nightBundleNightName)
                    return qint64(rules::maxNightFileSize);
                // -1 has the name refused, so the loop below meets no other kind of entry; the
                // casts keep the lambda to one return type.
                return isRoundEntry(name) ? qint64(maxBundleSize) * 1024 * 1024 : qint64(-1);
            } });
    if (const auto* fault = std::get_if<QString>(&read))
        return *fault;
    std::optional<QByteArray> type, version;
    NightBundle night;
    bool hasNight = false;
    for (const ZipEntryRead& entry : std::get<std::vector<ZipEntryRead>>(read)) {
        if (entry.name == typeEntry)
            type = entry.bytes.trimmed();
        else if (entry.name == versionEntry)
            version = entry.bytes.trimmed();
        else if (entry.name == nightBundleNightName) {
            night.night = entry.bytes;
            hasNight = true;
        }
        else if (namesType(entry.bytes, nightBundleMimeType))
            return QStringLiteral("stavka %1 je ceo kviz, a u kvizu mogu da budu samo runde")
                .arg(quoted(entry.name));
        else if (!looksLikeBundle(entry.bytes))
            return QStringLiteral("stavka %1 nije paket runde").arg(quoted(entry.name));
        else
            night.rounds.push_back(entry);
    }
    const auto missing = [](const char* name) {
        return QStringLiteral("u paketu kviza nedostaje stavka \"%1\"")
            .arg(QString::fromUtf8(name));
    };
    // The rounds were looked at first, so a zip with a bad round and no type is refused for the
    // round.
    if (!type)
        return missing(typeEntry);
    if (*type != nightBundleMimeType)
        return QStringLiteral("paket nije kviz ove igre (tip %1)").arg(quoted(*type));
    if (!version)
        return missing(versionEntry);
    if (*version != nightBundleVersion)
        return QStringLiteral(
            "nepoznata verzija paketa kviza %1: otvorite ga novijom verzijom igre")
            .arg(quoted(*version));
    if (!hasNight)
        return missing(nightBundleNightName);
    return night;
}

// The type goes first and stored, or namesType would not find it at its fixed place; a single
// round name that isRoundEntry refuses leaves the whole result empty.
QByteArray makeNightBundle(const QByteArray& night, const std::vector<ZipEntryRead>& rounds)
{
    // A round's bundle is compressed already; the night is text.
    std::vector<ZipEntryMade> made { { typeEntry, QByteArray(nightBundleMimeType), false },
        { versionEntry, QByteArray(nightBundleVersion) + '\n', false },
        { nightBundleNightName, night, true } };
    for (const ZipEntryRead& round : rounds) {
        if (!isRoundEntry(round.name))
            return {};
        made.push_back({ round.name, round.bytes, false });
    }
    return makeZip(made);
}

// 3 and "Ko je? 1/2" give "03 Ko je_ 1_2.tavirna-paket"; 3 and a blank name give
// "03.tavirna-paket".
QString nightBundleRoundName(int number, const QString& name)
{
    QString kept;
    for (const QChar c : name) {
        if (kept.size() >= 60)
            break;
        kept += c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u',' ? c : u'_';
    }
    // Trimmed after the cut at 60, which may itself end on a space.
    kept = kept.trimmed();
    return QStringLiteral("%1%2%3")
        .arg(number, 2, 10, QChar(u'0'))
        .arg(kept.isEmpty() ? QString() : u' ' + kept, QString::fromUtf8(bundleExtension));
}

} // namespace files
