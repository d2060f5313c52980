// The application style's late icons: the same images as the platform style's, only later.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include "app/stil.h"

namespace {

// Paints the icon through QIcon::paint() into an image of its own, a different route from
// pixmap(), so both ways of drawing are compared. The mode is passed on; the state stays at its
// default.
QImage gemalt(const QIcon& icon, QSize groesse, QIcon::Mode modus) {
    QImage bild(groesse, QImage::Format_ARGB32_Premultiplied);
    // A QImage of a given size starts with undefined pixels. Without this fill, two equal icons
    // could differ wherever they paint nothing.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    icon.paint(&p, QRect(QPoint(), groesse), Qt::AlignCenter, modus);
    return bild;
}

TEST(Stil, AnOverflowButtonsIconShowsThePlatformStylesImagesInEverySizeAndMode) {
    GasStil stil;
    for (const auto symbol :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(static_cast<int>(symbol));
        const QIcon spaet = stil.standardIcon(symbol);
        const QIcon echt = stil.baseStyle()->standardIcon(symbol);
        // With an empty platform icon the comparisons below could pass on two empty images, so the
        // test stops here.
        ASSERT_FALSE(echt.isNull());
        EXPECT_FALSE(spaet.isNull());
        EXPECT_EQ(spaet.availableSizes(), echt.availableSizes());
        // 40 × 20 is not square, so fitting and centring are compared as well.
        for (const QSize groesse : {QSize(8, 8), QSize(16, 16), QSize(24, 24), QSize(40, 20)}) {
            EXPECT_EQ(spaet.actualSize(groesse), echt.actualSize(groesse));
            for (const auto modus : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                EXPECT_EQ(spaet.pixmap(groesse, modus).toImage(),
                          echt.pixmap(groesse, modus).toImage());
                EXPECT_EQ(gemalt(spaet, groesse, modus), gemalt(echt, groesse, modus));
            }
        }
        // A copy keeps working after the first is gone.
        const QIcon kopie = QIcon(spaet);
        EXPECT_EQ(kopie.pixmap(16).toImage(), echt.pixmap(16).toImage());
    }
}

TEST(Stil, OtherIconsComeFromThePlatformStyleAsTheyAre) {
    GasStil stil;
    const QIcon icon = stil.standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon echt = stil.baseStyle()->standardIcon(QStyle::SP_MessageBoxWarning);
    EXPECT_EQ(icon.pixmap(32).toImage(), echt.pixmap(32).toImage());
}

TEST(Stil, AnIconWhoseStyleWasReplacedBeforeItWasDrawnIsEmpty) {
    QIcon icon;
    {
        GasStil stil;
        // The icon leaves the block without being drawn, so its first request for an image comes
        // after the style is destroyed. It must then report itself empty.
        icon = stil.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    }
    EXPECT_TRUE(icon.isNull());
    EXPECT_TRUE(icon.pixmap(16).isNull());
}

} // namespace
