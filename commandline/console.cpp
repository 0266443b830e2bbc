#include "commandline/console.h"

#include <QByteArray>
#include <cstdio>

namespace commandline {

void Console::write(Stream stream, const QString& text) const
{
    std::FILE* file = stream == Stream::Output ? stdout : stderr;
    if (toConsole_) {
        // What went to the stream before goes first.
        std::fflush(file);
        if (toConsole_(stream, text))
            return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
    std::fflush(file);
}

} // namespace commandline
