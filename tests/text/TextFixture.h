#pragma once
// Helpers of the text engine tests: a measure that gives every character
// the same width, and the runs of a model as (text, face) pairs.
#include "text/TextModel.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace mirtas::test {

class FixedMeasure final : public ITextMeasure {
public:
    double CharWidth(const TMetaFont &, QChar) const override { return 1.0; }
};

inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kMath = QStringLiteral("ms mirtas2.0");

using Runs = std::vector<std::pair<QString, QString>>;

inline Runs runsOf(const TTextModel &aModel)
{
    Runs runs;
    for (const TTextLine &line : aModel.Lines())
        runs.emplace_back(line.Text, line.Attr.Font.Name());
    return runs;
}

inline std::vector<int> endsOf(const TTextModel &aModel)
{
    std::vector<int> ends;
    for (const TTextLine &line : aModel.Lines())
        ends.push_back(line.Attr.EOLAttr);
    return ends;
}

inline TTextModel makeModel(const FixedMeasure &aMeasure, bool aDigitSwitch = true)
{
    TTextModel model(TMetaFont(), &aMeasure);
    model.SetInputSettings({aDigitSwitch, kMath});
    return model;
}

} // namespace mirtas::test
