#include "cli/CommandLine.h"

#include "cli/CliSession.h"
#include "cli/ObjectJson.h"
#include "model/AuthorBook.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>

namespace mirtas {
namespace {

void err(const QString &text)
{
    std::fprintf(stderr, "mirtas: %s\n", text.toUtf8().constData());
}

void out(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

QJsonArray warningsJson(const TBookLoadResult &r)
{
    QJsonArray a;
    for (const TLoadWarning &w : r.warnings)
        a.append(QJsonObject{{QStringLiteral("page"), w.page},
                             {QStringLiteral("offset"), qint64(w.offset)},
                             {QStringLiteral("text"), w.text}});
    return a;
}

void printTree(const TCommonObj &obj, int depth)
{
    const QJsonObject j = objectJson(obj);
    QString line = QString(depth * 2, QLatin1Char(' ')) + obj.Param.ObjName + QStringLiteral("  id=")
                   + QString::number(obj.Id());
    if (!j.value(QStringLiteral("value")).isNull())
        line += QStringLiteral("  固有値=") + j.value(QStringLiteral("value")).toString();
    out(line + QLatin1Char('\n'));
    if (const TCustomCompo *compo = obj.AsCompo())
        for (int i = 0; i < compo->Count(); ++i)
            printTree(*compo->Objs().GetParts(i), depth + 1);
}

int info(const QStringList &args)
{
    const bool json = args.contains(QStringLiteral("--json"));
    QStringList files = args;
    files.removeAll(QStringLiteral("--json"));
    if (files.size() != 1) {
        err(QStringLiteral("使い方: mirtas info 教材ファイル [--json]"));
        return 2;
    }
    TCliSession session;
    const TBookLoadResult r = session.Open(files[0]);
    if (!r.ok) {
        err(r.error.isEmpty() ? QStringLiteral("読み込めませんでした。") : r.error);
        return 1;
    }
    const TAuthorBook &book = session.Context().AuthorBook();
    if (json) {
        const QJsonObject doc{
            {QStringLiteral("file"), QFileInfo(files[0]).absoluteFilePath()},
            {QStringLiteral("header"), r.header},
            {QStringLiteral("version"), double(r.version)},
            {QStringLiteral("docName"), r.docName},
            {QStringLiteral("creator"), r.creator},
            {QStringLiteral("width"), r.pageWidth},
            {QStringLiteral("height"), r.pageHeight},
            {QStringLiteral("warnings"), warningsJson(r)},
            {QStringLiteral("pages"), pagesJson(book)},
        };
        out(QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented)));
        return 0;
    }
    out(QStringLiteral("ファイル: %1\n見出し: %2\n版: %3\n名前: %4\n作成者: %5\n大きさ: %6 x %7\n頁数: %8\n")
            .arg(QFileInfo(files[0]).absoluteFilePath(), r.header.trimmed(), QString::number(r.version), r.docName,
                 r.creator)
            .arg(r.pageWidth)
            .arg(r.pageHeight)
            .arg(book.PageCount()));
    for (const TLoadWarning &w : r.warnings)
        out(QStringLiteral("警告: 頁 %1, 位置 %2: %3\n").arg(w.page).arg(w.offset).arg(w.text));
    for (int i = 0; i < book.PageCount(); ++i) {
        out(QStringLiteral("頁 %1\n").arg(i));
        if (const TMetaPage *page = book.Pages(i))
            for (int k = 0; k < page->Count(); ++k)
                printTree(*page->Objs().GetParts(k), 1);
    }
    return 0;
}

int convert(const QStringList &args)
{
    const bool force = args.contains(QStringLiteral("--force"));
    QStringList files = args;
    files.removeAll(QStringLiteral("--force"));
    if (files.size() != 2) {
        err(QStringLiteral("使い方: mirtas convert 元のファイル 新しいファイル [--force]"));
        return 2;
    }
    const QFileInfo in(files[0]), outFile(files[1]);
    if (!force && outFile.exists() && in.exists() && in.canonicalFilePath() == outFile.canonicalFilePath()) {
        err(QStringLiteral("元のファイルに上書きしません（上書きするには --force）。"));
        return 2;
    }
    TCliSession session;
    const QString ext = QLatin1Char('.') + outFile.suffix().toLower();
    if (ext != session.BuiltIn().defaultSaveExtension() && ext != session.BuiltIn().tabletExtension()) {
        err(outFile.fileName() + QStringLiteral(" は開けません。"));
        return 2;
    }
    const TBookLoadResult r = session.Open(files[0]);
    if (!r.ok) {
        err(r.error.isEmpty() ? QStringLiteral("読み込めませんでした。") : r.error);
        return 1;
    }
    for (const TLoadWarning &w : r.warnings)
        err(QStringLiteral("警告: 頁 %1, 位置 %2: %3").arg(w.page).arg(w.offset).arg(w.text));
    TAuthorBook &book = session.Context().AuthorBook();
    const bool saved = ext == session.BuiltIn().tabletExtension()
                           ? session.Files().SaveTablet(book, outFile.absoluteFilePath(), ext)
                           : session.Files().SaveToFile(book, outFile.absoluteFilePath());
    return saved ? 0 : 1;
}

} // namespace

bool isCommandLineWord(const QString &word)
{
    return word == QLatin1String("info") || word == QLatin1String("convert");
}

std::optional<int> runCommandLine(const QStringList &args)
{
    if (args.isEmpty() || !isCommandLineWord(args[0]))
        return std::nullopt;
    try {
        if (args[0] == QLatin1String("info"))
            return info(args.mid(1));
        return convert(args.mid(1));
    } catch (const std::exception &e) {
        err(QStringLiteral("処理を続けられません: ") + QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace mirtas
