// A data file read back as the program saved it: its header lines and its rows of numbers.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace orvex::test::matrix {

struct SavedFile {
    QStringList header;
    std::vector<std::vector<double>> rows; // the fields of each data row, in file order
    QString problem;                       // empty when the whole file read as expected
};

// Reads `path`: every line ended by CR LF, `headerLines` header lines, then rows of `fields` numbers
// separated by tabs (one or more).
SavedFile readSavedFile(const QString& path, int headerLines, int fields);

} // namespace orvex::test::matrix
