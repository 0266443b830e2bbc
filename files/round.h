#pragma once

#include "files/photo.h"
#include "rules/round.h"

#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

namespace files {

// A round of one's own, read and checked: its texts, its photograph as read and checked, and that
// decoded at the size that a screen of ratio 1 shows.
struct OpenedRound {
    std::unique_ptr<rules::RoundFile> file;
    QString photoPath;
    Photo photo;
    QImage fittingRatio1;
    bool fromBundle = false; // read from a round in one file
};

// Reads the round file at path and its photograph, and refuses what cannot be played: a file
// that is missing, not a regular file, unreadable, too large, not UTF-8 or not a round (see
// parseRound); a photograph whose path is absolute or leaves the round's folder (by "..", or a
// symbolic link pointing out), that is missing or fails readPhoto's checks or cannot be decoded
// whole. The photograph's name is found as written or, failing that, as the same text in Unicode's
// composed form (NFC), as a file name unpacked on a Mac is decomposed. The answers are compared in
// NFC. The error is one line, "FILE:LINE:COLUMN: message", or "FILE: message" where no place in the
// file is at fault, with everything quoted from the file escaped (oneLine). Reads nothing else,
// and writes nothing.
std::variant<OpenedRound, QString> openRound(const QString& path);

// A round as far as it can be read, for the editor to mend (see rules::readRoundToMend): its
// texts, its photograph where that can be read, checked and decoded, and each fault as a line
// like openRound's error; none for a round that openRound opens.
struct RoundToMend {
    rules::RoundFile::Texts texts;
    std::optional<Photo> photo;
    QImage fittingRatio1;
    bool fromBundle = false;
    QStringList faults;
};

// The round at path as far as it reads; openRound's error alone where nothing of it can be: the
// file, a bundle's zip, or a text that is no TOML.
std::variant<RoundToMend, QString> openRoundToMend(const QString& path);

// The same for a round in one file whose bytes are already in memory (the page reads them from a
// chosen file or its own site), named for the messages.
std::variant<OpenedRound, QString> openBundleBytes(const QString& name, const QByteArray& bytes);

// The round to play, opened before the application is made, or the one line that tells why it
// cannot be played. None for the built-in round, of which nothing is read.
using RoundToPlay = std::optional<std::variant<OpenedRound, QString>>;

// A file that another one names (a round's photograph, a night's round), found inside that one's
// folder: how each refusal says so.
struct NamedFileWords {
    const char* absolute; // the path is absolute
    const char* outside; // it leaves the folder by ".."
    const char* missing;
    const char* leads; // a symbolic link leads out of the folder
    const char* notAFile;
};

struct NamedFile {
    QString path; // canonical
    QString error; // the words, with the path as written
};

// The parts of the path that written names inside a folder, from the folder on, with "." and ".."
// taken away ("a/./b/../c" is "a", "c"); or the error, where it is absolute (or begins as an
// address or a drive does, "https:", "C:") or leaves the folder by "..". The text alone decides,
// so that a page, which reads a night's rounds from its site, holds them to the desktop's rule.
std::variant<QStringList, QString> partsInFolder(const QString& written, const NamedFileWords& words);

// The file at those parts inside folder (a canonical path), found as openRound finds a photograph,
// which a symbolic link, there or on the way, may not lead out of; else the error, quoting written.
NamedFile fileInFolder(const QString& folder, const QStringList& parts, const QString& written,
    const NamedFileWords& words);

// The file that written names, when the path stays inside the folder of by, however it is written
// (see openRound); else the error.
NamedFile namedFile(const QFileInfo& by, const QString& written, const NamedFileWords& words);

// A line about a file: "FILE:LINE:COLUMN: message", or "FILE: message" for line 0.
QString located(const QString& file, rules::Position at, const QString& message);

// The round's own messages that do not stop it from being played, as lines like the error's.
QStringList roundWarnings(const QString& path, const rules::RoundFile& file);

} // namespace files
