// Usage: velorine_icon_sizes ICON.svg OUTPUT_FOLDER
//
// Draws the application icon at the sizes of the desktop's icon theme, as
// OUTPUT_FOLDER/<size>x<size>/apps/velorine.png, for the install step.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Always offscreen, overriding any platform already set, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // An unreadable or invalid SVG stops the run with status 1 before any folder is made.
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s is not a drawable SVG file\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is cleared to transparent to give the
        // icon a clean background.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        // The painter is ended so all drawing is finished before the image is saved.
        painter.end();
        const QString folder = output.filePath(QStringLiteral("%1x%1/apps").arg(size));
        // The first size that fails stops the run with status 1; sizes already written stay on
        // disk.
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/velorine.png"))) {
            std::fprintf(stderr, "could not write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    return 0;
}
