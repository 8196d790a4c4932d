// Writes data files holding figures of a known shape into a folder, for the process tests to load:
// circle.lis, strength.str and swing.pos.
//
//   write_figure_files FOLDER
#include "figure_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool write(const QDir& folder, const char* name, const QByteArray& bytes) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "write_figure_files: cannot write %s\n", name);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_figure_files FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written = write(folder, "circle.lis", orvex::test::encoderSignalFile()) &&
                         write(folder, "strength.str", orvex::test::signalStrengthFile()) &&
                         write(folder, "swing.pos", orvex::test::positionVelocityFile());
    return written ? 0 : 1;
}
