/*
 * Builds the lock path from the upper-cased file name and tries the lock once without waiting; the
 * guard holds it while it exists.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>

TSingleInstanceGuard::TSingleInstanceGuard(const QString& programName, const QString& lockDirectory) {
    const QString directory = lockDirectory.isEmpty() ? QDir::tempPath() : lockDirectory;
    const QString name = QFileInfo(programName).fileName().toUpper() + QStringLiteral(".lock");
    FLock = std::make_unique<QLockFile>(QDir(directory).filePath(name));
    FLock->setStaleLockTime(0);  // only a dead owner makes a lock stale, never its age
    // A zero timeout returns at once: false means another living process holds the file.
    FAcquired = FLock->tryLock(0);
}

QString TSingleInstanceGuard::LockPath() const { return FLock->fileName(); }
