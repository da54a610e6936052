// The user's recycle bin on Windows, through the shell's file operation: every Windows and Wine
// have it (Qt's moveToTrash needs IFileOperation, which Wine 8 lacks, so the file was deleted
// outright there). Where no recycle bin exists (a network share), the shell deletes the file.
#include "Systeme.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>
#include <shellapi.h>

namespace Plateforme {
bool Corbeille(const QString &chemin, QString *erreur)
{
    // A full path, with Windows' separators, ended by two nulls (the list of one file).
    std::wstring source = QDir::toNativeSeparators(QFileInfo(chemin).absoluteFilePath()).toStdWString();
    source.push_back(L'\0');
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = source.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    const int code = SHFileOperationW(&operation);
    if (code == 0 && !operation.fAnyOperationsAborted && !QFileInfo::exists(chemin))
        return true;
    if (erreur)
        *erreur = code ? qt_error_string(code) : QStringLiteral("Le fichier n'a pas été mis à la corbeille.");
    return false;
}
}
