// One character typed into the middle of a text box holding 2,000
// characters in twenty paragraphs: the insertion with its font rule, the
// rewrapping of the paragraph, the layout, and the repaint of the lines from
// the caret's line down (what the edit window repaints).
#include "text/TextBox.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace mirtas;

namespace {

QString paragraph(int aLength)
{
    const QString words = QStringLiteral("りんごが３こあります。みかんを4こかいました。ぜんぶでなんこになりますか。");
    QString text;
    while (text.size() < aLength)
        text += words;
    text.truncate(aLength);
    return text;
}

void TypeOneCharacter(benchmark::State &state)
{
    TTextBox box;
    box.SetBoundsRect(QRectF(0, 0, 480, 5000));
    QStringList paragraphs;
    for (int i = 0; i < 20; ++i)
        paragraphs << paragraph(100);
    box.Text().SetText(paragraphs.join(QLatin1Char('\n')));
    TTextInputSettings input;
    input.AutoDigitFont = true;
    box.Text().SetInputSettings(input);
    // The caret in the middle of the tenth paragraph.
    box.Drawer();
    const TCaretPos middle = box.PosToIdx(QPointF(240, box.Drawer().TextHeight() / 2));
    box.Text().SetCaret(middle);
    QImage target(480, int(box.Drawer().TextHeight()) + 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    int typed = 0;
    for (auto _ : state) {
        const TTextBox::TLayoutMark before = box.Mark();
        box.Text().InsertText(QStringLiteral("あ"));
        QPainter p(&target);
        p.setClipRect(box.ChangedRect(before));
        p.fillRect(p.clipBoundingRect(), Qt::white);
        box.Draw(p, true);
        p.end();
        ++typed;
        // The box stays at 2,000 characters: every 50 characters typed are
        // taken out again, outside the timing.
        if (typed % 50 == 0) {
            state.PauseTiming();
            for (int i = 0; i < 50; ++i)
                box.Text().BackSpace();
            state.ResumeTiming();
        }
    }
    state.counters["chars"] = double(box.Text().Text().size());
}
BENCHMARK(TypeOneCharacter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
