/*
 * Picks the help file to open. The edition's file beside the program is copied into the temporary
 * directory unless a copy of equal size is already there. The chosen path is kept in a file-level
 * variable that SetApplicationHelpFile sets and ApplicationHelpFile reads.
 */
#include "core/HelpFile.h"

#include "core/uBelastingjaar.h"
#include "support/OrvErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString applicationHelpFile;
}

QString ApplicationHelpFile() { return applicationHelpFile; }

void SetApplicationHelpFile(const QString& path) { applicationHelpFile = path; }

QString HelpFileName() { return ZemloNaam(Belastingjaar::Jaar()) + QStringLiteral(".CHM"); }

QString PlaceHelpFile(const QString& programDirectory, const QString& temporaryDirectory) {
    const QString original = QDir(programDirectory).filePath(HelpFileName());
    if (!QFileInfo::exists(original)) return QString();
    try {
        const QString copy = QDir(temporaryDirectory).filePath(HelpFileName());
        if (QFileInfo::exists(copy)) {
            if (QFileInfo(copy).size() == QFileInfo(original).size()) return copy;
            if (!QFile::remove(copy)) throw EOrvError(QStringLiteral("Niet gelukt om te verwijderen"));
        }
        if (!QFile::copy(original, copy)) throw EOrvError(QStringLiteral("Niet gelukt om te kopieren"));
        return copy;
    } catch (const EOrvError&) {
        // A failed remove or copy throws only to land here, so the file beside the program is used
        // instead of an empty path.
        return original;
    }
}
