/*
 * Compares the size hints of GasText with those of a plain QLabel set up the same way. The
 * expected sizes are measured at run time and not written down, so they hold for whatever font and
 * style the tests run with. A Fall describes the settings and einrichten() applies them to either
 * label. The tests cover fresh labels with many settings, one label changed step by step, and
 * settings such as wrapping that the measure leaves to QLabel.
 */
#include <QLabel>
#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

#include "app/ansicht.h"
#include "app/text.h"

namespace {

// The settings of one label. The defaults are those of a fresh QLabel, so a case names only what
// it changes. Designated initialisers must follow the order of these members, so moving one breaks
// the cases that use it.
struct Fall {
    const char* name;
    QString text;
    Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignVCenter;
    int groesse = 0; // pixel size, 0 keeps the application font
    bool fett = false;
    int rand = 0;
    int einzug = -1;
    QMargins innen = {};
    // A default QSize is invalid, which means no minimum is set. QSize(40, 0) is valid and limits
    // the width only.
    QSize minimum = {};
    bool kumpel = false; // with a buddy, "&" marks the mnemonic
    bool rechts_links = false;
};

// Both labels configured alike; the QLabel gives the sizes to match.
void einrichten(QLabel& l, const Fall& f, QWidget* kumpel) {
    // Set before the text, so QLabel does not have to guess whether the text is rich.
    l.setTextFormat(Qt::PlainText);
    l.setText(f.text);
    l.setAlignment(f.ausrichtung);
    // The font is touched only if a size or bold is asked for; otherwise the label keeps the one
    // it inherits. Bold alone passes size 0.
    if (f.groesse > 0 || f.fett) l.setFont(f.fett ? fett(f.groesse) : schrift(f.groesse));
    l.setMargin(f.rand);
    l.setIndent(f.einzug);
    l.setContentsMargins(f.innen);
    if (f.minimum.isValid()) l.setMinimumSize(f.minimum);
    if (f.kumpel) l.setBuddy(kumpel);
    if (f.rechts_links) l.setLayoutDirection(Qt::RightToLeft);
}

} // namespace

TEST(Text, MeasuresAsALabelDoesForEveryPlainOneLineText) {
    const Fall faelle[] = {
        {.name = "word", .text = QStringLiteral("Consumption")},
        {.name = "two lines", .text = QStringLiteral("Gross\nfor the period")},
        {.name = "right",
         .text = QStringLiteral("1,234.56 €"),
         .ausrichtung = Qt::AlignRight | Qt::AlignVCenter},
        {.name = "centred", .text = QStringLiteral("–"), .ausrichtung = Qt::AlignCenter},
        {.name = "bold 28", .text = QStringLiteral("9,999.99 €"), .groesse = 28, .fett = true},
        {.name = "bold", .text = QStringLiteral("Net"), .fett = true},
        {.name = "margin", .text = QStringLiteral("kWh"), .rand = 3},
        {.name = "indent left", .text = QStringLiteral("kWh"), .einzug = 7},
        {.name = "indent top",
         .text = QStringLiteral("kWh"),
         .ausrichtung = Qt::AlignTop | Qt::AlignHCenter,
         .einzug = 5},
        {.name = "contents margins", .text = QStringLiteral("m³"), .innen = QMargins(1, 2, 3, 4)},
        {.name = "minimum", .text = QStringLiteral("a"), .minimum = QSize(60, 30)},
        {.name = "minimum width only",
         .text = QStringLiteral("a long text of several words"),
         .ausrichtung = Qt::AlignRight,
         .minimum = QSize(40, 0)},
        {.name = "ampersand without buddy", .text = QStringLiteral("Gas & heat")},
        {.name = "mnemonic", .text = QStringLiteral("&Previous reading"), .kumpel = true},
        {.name = "literal ampersand", .text = QStringLiteral("Gas && &heat"), .kumpel = true},
        {.name = "right to left",
         .text = QStringLiteral("المبلغ 12.50"),
         .einzug = 4,
         .rechts_links = true},
    };
    // Declared ahead of the labels, so it outlives those that have it as their buddy.
    QLineEdit kumpel;
    for (const Fall& f : faelle) {
        QLabel vorbild;
        // Starts empty, so the text arrives through setText() like the other settings.
        GasText text(QString{});
        einrichten(vorbild, f, &kumpel);
        einrichten(text, f, &kumpel);
        EXPECT_EQ(text.sizeHint(), vorbild.sizeHint()) << f.name;
        EXPECT_EQ(text.minimumSizeHint(), vorbild.minimumSizeHint()) << f.name;
    }
}

TEST(Text, MeasuresAgainWhenWhatTheSizeDependsOnChanges) {
    // Each step changes one thing on the same label; a label made afresh with the settings
    // so far gives the sizes to match.
    Fall f{.name = "", .text = QStringLiteral("12.50 €")};
    QLineEdit kumpel;
    GasText text(f.text);
    // Asking for the size before the first change matters: if GasText kept that result, the steps
    // below would show the old size.
    const QSize vorher = text.sizeHint();
    // Holds f by reference and builds its label from the current settings. Each step must
    // therefore change f and the label under test alike before calling it.
    const auto gleich = [&](const char* schritt) {
        QLabel vorbild;
        einrichten(vorbild, f, &kumpel);
        EXPECT_EQ(text.sizeHint(), vorbild.sizeHint()) << schritt;
        EXPECT_EQ(text.minimumSizeHint(), vorbild.minimumSizeHint()) << schritt;
    };
    gleich("made");
    f.text = QStringLiteral("1,234,567.89 €");
    text.setText(f.text);
    gleich("text");
    // Shows that the longer text really needs more room, so the comparison was not between two
    // unchanged sizes.
    EXPECT_GT(text.sizeHint().width(), vorher.width());
    f.groesse = 28;
    f.fett = true;
    text.setFont(fett(28));
    gleich("font");
    f.innen = QMargins(5, 5, 5, 5);
    text.setContentsMargins(f.innen);
    gleich("contents margins");
    f.minimum = QSize(500, 80);
    text.setMinimumSize(f.minimum);
    gleich("minimum size");
    f.text = QStringLiteral("&Net");
    text.setText(f.text);
    // With a buddy the "&" only marks the mnemonic and takes no width, so the text must be
    // measured differently although it stays "&Net".
    f.kumpel = true;
    text.setBuddy(&kumpel);
    gleich("buddy");
}

// What the measure does not cover goes to the label's own.
TEST(Text, LeavesWrappingRichTextAndFramesToTheLabel) {
    const QString lang = QStringLiteral("a text long enough to wrap at a label's preferred width, "
                                        "which is some forty characters wide or more");
    // Applies the same change to both labels. It runs after the plain text format is set, so the
    // rich text case can replace that format.
    const auto vergleichen = [&](const char* name, const std::function<void(QLabel&)>& wie) {
        QLabel vorbild(lang);
        GasText text(lang);
        vorbild.setTextFormat(Qt::PlainText);
        wie(vorbild);
        wie(text);
        EXPECT_EQ(text.sizeHint(), vorbild.sizeHint()) << name;
        EXPECT_EQ(text.minimumSizeHint(), vorbild.minimumSizeHint()) << name;
    };
    // With wrapping the height depends on the width, which a measure of single lines cannot give.
    vergleichen("wrap", [](QLabel& l) { l.setWordWrap(true); });
    vergleichen("rich", [](QLabel& l) {
        l.setTextFormat(Qt::RichText);
        l.setText(QStringLiteral("<b>bold</b> and plain"));
    });
    vergleichen("frame", [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); });
}
