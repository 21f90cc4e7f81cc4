// The media side of the program: the stamp categories of the palette.
#include "app/Program.h"

#include "app/AuthorForm.h"
#include "app/CommandNames.h"
#include "app/ObjectPalette.h"
#include "app/PicButton.h"
#include "app/UserAction.h"
#include "media/PictureStore.h"

#include <QAction>
#include <QFileInfo>
#include <QPainter>

namespace mirtas {

// Returns a square icon for a stamp picture file, cached by path, so each file is read and decoded
// once. A file that fails to decode still yields a transparent square, and that square is cached
// too, so the file is not tried again.
QImage TProgram::stampIcon(const QString &aFile)
{
    if (auto it = FStampIcons.constFind(aFile); it != FStampIcons.cend())
        return *it;
    const int side = TObjectPalette::kIconSize;
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    if (const auto picture = TPicture::Decode(TPicture::BlockOfFile(aFile))) {
        // Fitted into the square with its proportions.
        const QSize size = picture->Size().scaled(QSize(side - 4, side - 4), Qt::KeepAspectRatio);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        // The fitted size is centred in the square with a 2 px margin. For example, with a side of
        // 40 a 100x50 picture scales to 36x18 and is drawn at (2, 11).
        picture->Draw(p, QRectF(QPointF((side - size.width()) / 2.0, (side - size.height()) / 2.0), QSizeF(size)));
    }
    FStampIcons.insert(aFile, icon);
    return icon;
}

void TProgram::wireMediaCommands()
{
    // All fifteen stamp commands get the same handler. The category comes from the command's
    // caption at the moment it is triggered, not from the command name.
    static const char *const kCategories[] = {cmd::Stamp1,  cmd::Stamp2,  cmd::Stamp3,  cmd::Stamp4,  cmd::Stamp5,
                                              cmd::Stamp6,  cmd::Stamp7,  cmd::Stamp8,  cmd::Stamp9,  cmd::Stamp10,
                                              cmd::Stamp11, cmd::Stamp12, cmd::Stamp13, cmd::Stamp14, cmd::Stamp15};
    for (const char *name : kCategories) {
        // Capturing name by value is enough, because it points to a static string literal that
        // outlives the handler.
        FActions->SetHandler(QString::fromLatin1(name), [this, name] {
            QAction *command = FActions->Action(QString::fromLatin1(name));
            const QString category = TGxPicButton::CaptionOf(command->text());
            QList<TObjectPalette::TStampChoice> choices;
            for (const QString &file : FMedia->Library.StampFiles(category))
                choices.push_back({QFileInfo(file).fileName(), stampIcon(file)});
            // The palette's stamp list is rebuilt on each trigger, so files added to the library
            // since the last trigger appear, with their icons taken from the cache.
            FPalette->StampClass(category, choices);
            FPalette->show();
            FPalette->GoHomePosition(FForm->HomeRect());
        });
    }
}

} // namespace mirtas
