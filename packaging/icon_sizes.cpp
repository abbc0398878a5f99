// icon_sizes: a build-time helper that writes the program's icon in the sizes of the hicolor
// icon theme, so that the package carries only pictures made from the one source picture.
//
//   icon_sizes SOURCE.png OUTDIR NAME SIZE...
//
// writes OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE, scaled from SOURCE with smooth
// filtering; ends with exit code 1 and one line on stderr when a picture cannot be read or written.

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

// Larger than any icon a desktop asks a theme for; a size beyond it is a typing error.
constexpr int kLargestSize = 1024;

bool write_size(const QImage& source, const QString& out_dir, const QString& name, int size) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out_dir).arg(size);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "icon_sizes: cannot create %s\n", qPrintable(dir));
        return false;
    }
    const QImage scaled =
        source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
    if (!scaled.save(path, "PNG")) {
        std::fprintf(stderr, "icon_sizes: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: icon_sizes SOURCE.png OUTDIR NAME SIZE...\n", stderr);
        return 1;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "icon_sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out_dir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool is_number = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&is_number);
        if (!is_number || size < 1 || size > kLargestSize) {
            std::fprintf(stderr, "icon_sizes: not an icon size: %s\n", argv[i]);
            return 1;
        }
        if (!write_size(source, out_dir, name, size)) {
            return 1;
        }
    }
    return 0;
}
