#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// What a write does with a file already of that name: --pack and --unpack leave it alone; a save
// whose dialog has asked replaces it.
enum class Existing { Refuse, Replace };

// Writes bytes to path whole or not at all: into a new file beside it, written, flushed to the
// disk and closed with every step checked, then given the name in one step (where Existing::Refuse,
// one that fails if anything has the name meanwhile). Never through a link: a link of that name,
// even one to nothing, is refused. Empty once written, or the Serbian words for why not, one for
// each thing a user can mend (a full disk, one only for reading, no right to write there, a name
// too long, a folder that does not exist, a name already taken, a link, a folder of that name);
// the system's own words are never shown.
QString writeWhole(const QString& path, const QByteArray& bytes, Existing existing);

} // namespace files
