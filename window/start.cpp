#include "window/start.h"

#include "platform/qttext.h"
#include "rules/quiz.h"

#include <QImageReader>
#include <QMessageBox>

namespace window {

std::unique_ptr<Form1> openForm1(const std::array<QStringView, 4>& images)
{
    LayerImages pixmaps;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QString path = images[i].toString();
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull()) {
            QMessageBox::critical(nullptr, platform::toQString(rules::dialogTitle),
                QStringLiteral("Slika za Picture%1 ne moze da se ucita (%2): %3")
                    .arg(i + 1)
                    .arg(path, reader.errorString()));
            return nullptr;
        }
        pixmaps[i] = QPixmap::fromImage(std::move(image));
    }

    auto form = std::make_unique<Form1>(pixmaps);
    form->show();
    return form;
}

} // namespace window
