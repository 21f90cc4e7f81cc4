/*
 * Runs the info, convert and render commands, each on its own TCliSession. Each command removes
 * its flags and checks what is left. It returns 2 for bad arguments, 1 when a book cannot be read
 * or a file cannot be written, and 0 otherwise. Messages go to standard error through err, and
 * results go to standard output through out.
 */
#include "cli/CommandLine.h"

#include "cli/CliSession.h"
#include "cli/ObjectJson.h"
#include "model/AuthorBook.h"
#include "platform/Canvas.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <cmath>
#include <QJsonDocument>
#include <cstdio>
#include <sys/stat.h>

namespace mirtas {
namespace {

void err(const QString &text)
{
    // simplified() folds newlines and repeated spaces, so each message stays on one line.
    std::fprintf(stderr, "mirtas: %s\n", text.simplified().toUtf8().constData());
}

// A book that could not be read: the reader has said why (once); a reason
// is printed here only when it said nothing.
int notRead(TCliSession &session, const TBookLoadResult &r)
{
    // The session's messages hold whatever the reader reported; the result's error, or a generic
    // text, is used only when that list is empty.
    if (session.Messages().said().isEmpty())
        err(r.error.isEmpty() ? QStringLiteral("読み込めませんでした。") : r.error);
    return 1;
}

// Whether two paths name one file (hard links and symbolic links included).
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    // stat follows symbolic links, so two names of one file share device and inode; a path that
    // cannot be stat'ed, such as an output not yet created, gives false.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A loss is a warning; a record kept as it was stored is a note.
QString warningLine(const TLoadWarning &w)
{
    // Example: a lost record on page 3 at offset 120 gives "警告: 頁 3, 位置 120: ...".
    return (w.lost ? QStringLiteral("警告") : QStringLiteral("注意"))
        + QStringLiteral(": 頁 %1, 位置 %2: %3").arg(w.page).arg(w.offset).arg(w.text);
}

void printWarnings(const TBookLoadResult &r)
{
    for (const TLoadWarning &w : r.warnings)
        err(warningLine(w));
}

QString pageList(const std::vector<int> &pages)
{
    QStringList numbers;
    for (int p : pages)
        numbers << QString::number(p);
    return numbers.join(QStringLiteral(", "));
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
                             {QStringLiteral("text"), w.text},
                             {QStringLiteral("lost"), w.lost}});
    return a;
}

void printTree(const TCommonObj &obj, int depth)
{
    // The JSON form is built here only to read its value field, so the text and JSON outputs
    // agree.
    const QJsonObject j = objectJson(obj);
    QString line = QString(depth * 2, QLatin1Char(' ')) + obj.Param.ObjName + QStringLiteral("  id=")
                   + QString::number(obj.Id());
    // Objects without an own value have null there and print no 固有値 part.
    if (!j.value(QStringLiteral("value")).isNull())
        line += QStringLiteral("  固有値=") + j.value(QStringLiteral("value")).toString();
    out(line + QLatin1Char('\n'));
    if (const TCustomCompo *compo = obj.AsCompo())
        for (int i = 0; i < compo->Count(); ++i)
            printTree(*compo->Objs().GetParts(i), depth + 1);
}

int info(const QStringList &args)
{
    // --json may stand anywhere and every copy is removed; exactly one file name must remain.
    const bool json = args.contains(QStringLiteral("--json"));
    QStringList files = args;
    files.removeAll(QStringLiteral("--json"));
    if (files.size() != 1) {
        err(QStringLiteral("使い方: mirtas info 教材ファイル [--json]"));
        return 2;
    }
    TCliSession session;
    const TBookLoadResult r = session.Open(files[0]);
    if (!r.ok)
        return notRead(session, r);
    const TAuthorBook &book = session.Context().AuthorBook();
    if (json) {
        // version is converted to double, JSON's number type.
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
        out(warningLine(w) + QLatin1Char('\n'));
    // Pages are numbered from 0, as render's --page expects.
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
    // The same file under another name (a link) is the same file.
    if (!force && sameFile(in.filePath(), outFile.filePath())) {
        err(QStringLiteral("元のファイルに上書きしません（上書きするには --force）: ") + outFile.filePath());
        return 2;
    }
    TCliSession session;
    // The suffix is lowercased with a dot added, e.g. "OUT.ABC" gives ".abc", and must equal one
    // of the two built-in extensions.
    const QString ext = QLatin1Char('.') + outFile.suffix().toLower();
    const QString book2 = session.BuiltIn().defaultSaveExtension(), tablet = session.BuiltIn().tabletExtension();
    if (ext != book2 && ext != tablet) {
        err(QStringLiteral("書き出せるのは %1 と %2 のファイルだけです: ").arg(book2, tablet) + outFile.filePath());
        return 2;
    }
    const TBookLoadResult r = session.Open(files[0]);
    if (!r.ok)
        return notRead(session, r);
    printWarnings(r);
    // A book that lost something in reading would be written without it.
    if (r.damaged() && !force) {
        const std::vector<int> pages = r.damagedPages();
        err(QStringLiteral("壊れた部分があるので書き出しません（書き出すには --force）: ") + in.filePath()
            + (pages.empty() ? QString() : QStringLiteral("（頁 %1）").arg(pageList(pages))));
        return 1;
    }
    TAuthorBook &book = session.Context().AuthorBook();
    // The extension picks the writer; only the tablet writer is also given the extension.
    const bool saved = ext == tablet ? session.Files().SaveTablet(book, outFile.absoluteFilePath(), ext)
                                     : session.Files().SaveToFile(book, outFile.absoluteFilePath());
    return saved ? 0 : 1;
}

// The value after a flag ("--page 2"), or "" when the flag is absent.
QString flagValue(QStringList &args, const QString &flag, bool &missing)
{
    const qsizetype at = args.indexOf(flag);
    if (at < 0)
        return {};
    // A flag that is the last word has no value: it is dropped and missing is set.
    if (at + 1 >= args.size()) {
        missing = true;
        args.remove(at);
        return {};
    }
    const QString value = args[at + 1];
    // The flag and its value both leave args, so afterwards only the book's name should be left.
    args.remove(at, 2);
    return value;
}

int render(const QStringList &words)
{
    QStringList args = words;
    bool missing = false;
    // missing is shared by all three lookups, so any flag without a value fails the usage check.
    const QString pageText = flagValue(args, QStringLiteral("--page"), missing);
    const QString outPath = flagValue(args, QStringLiteral("--out"), missing);
    const QString zoomText = flagValue(args, QStringLiteral("--zoom"), missing);
    bool pageOk = false, zoomOk = true;
    // An absent --page gives empty text, which toInt rejects, so a page is required; an absent
    // --zoom means 1.
    const int page = pageText.toInt(&pageOk);
    const double zoom = zoomText.isEmpty() ? 1.0 : zoomText.toDouble(&zoomOk);
    if (missing || args.size() != 1 || !pageOk || outPath.isEmpty()) {
        err(QStringLiteral("使い方: mirtas render 教材ファイル --page 頁番号 --out 画像.png [--zoom 倍率]"));
        return 2;
    }
    // The zoom must be finite, above 0 and at most 10; "0", "11" or "nan" are refused.
    if (!zoomOk || !std::isfinite(zoom) || zoom <= 0.0 || zoom > 10.0) {
        err(QStringLiteral("倍率は 0 より大きく 10 以下で指定してください。"));
        return 2;
    }
    TCliSession session;
    const TBookLoadResult r = session.Open(args[0]);
    if (!r.ok)
        return notRead(session, r);
    TAuthorBook &book = session.Context().AuthorBook();
    // Checked only after reading, since the page count is known only then; the message gives the
    // range 0 to count - 1.
    if (page < 0 || page >= book.PageCount()) {
        err(QStringLiteral("頁 %1 はありません（0 から %2 まで）。").arg(page).arg(book.PageCount() - 1));
        return 2;
    }
    // Each side is scaled, rounded and kept at least 1; e.g. a WinWidth of 800 and a WinHeight of
    // 600 at zoom 0.5 give a 400 x 300 image.
    const QSize size(std::max(1, int(std::lround(book.WinWidth * zoom))),
                     std::max(1, int(std::lround(book.WinHeight * zoom))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // White underneath, so parts the page leaves unpainted are not transparent in the PNG.
    image.fill(Qt::white);
    {
        // The painter sits in its own block so that it is destroyed, ending painting, before the
        // image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        TCanvas canvas(painter);
        book.ZoomPaintPage(page, canvas, zoom);
    }
    // Written whole or not at all.
    QSaveFile file(outPath);
    // A failure in opening, PNG encoding or commit is reported with the file's error string.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        err(QStringLiteral("画像を書けません: ") + outPath + QStringLiteral("（") + file.errorString()
            + QStringLiteral("）"));
        return 1;
    }
    return 0;
}

} // namespace

bool isCommandLineWord(const QString &word)
{
    return word == QLatin1String("info") || word == QLatin1String("convert") || word == QLatin1String("render");
}

std::optional<int> runCommandLine(const QStringList &args)
{
    if (args.isEmpty() || !isCommandLineWord(args[0]))
        return std::nullopt;
    try {
        if (args[0] == QLatin1String("info"))
            return info(args.mid(1));
        if (args[0] == QLatin1String("render"))
            return render(args.mid(1));
        // Only convert can reach here, since isCommandLineWord admits just these three words.
        return convert(args.mid(1));
    } catch (const std::exception &e) {
        err(QStringLiteral("処理を続けられません: ") + QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace mirtas
