// The licences dialog: finding the licence file, and what the dialog shows with and without it.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

#include <gtest/gtest.h>

#include "app/gasapp.h"
#include "app/lizenzdatei.h"
#include "i18n/i18n.h"

namespace {

const QString kRelativ = QStringLiteral("../share/doc/ventrolo/THIRD_PARTY_LICENSES.txt");

void anlegen(const QString& pfad) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).absolutePath()));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("licences\n");
}

struct Fall {
    const char* name;
    const char* programm;    // the program's folder, below the temporary folder
    const char* installiert; // a licence file beside the installation, or nullptr
    const char* quelle;      // the source tree's licence file, or nullptr
    const char* erwartet;    // the file found, or nullptr for none
};

// The build folder is always "build"; the source tree's file is always "src/…".
const Fall kFaelle[] = {
    {"installed", "usr/bin", "usr/share/doc/ventrolo/THIRD_PARTY_LICENSES.txt", nullptr,
     "usr/share/doc/ventrolo/THIRD_PARTY_LICENSES.txt"},
    {"installed_without_file", "usr/bin", nullptr, "src/THIRD_PARTY_LICENSES.txt", nullptr},
    {"build_folder_uses_source_tree", "build/app", nullptr, "src/THIRD_PARTY_LICENSES.txt",
     "src/THIRD_PARTY_LICENSES.txt"},
    {"installed_file_beats_source_tree", "build/bin",
     "build/share/doc/ventrolo/THIRD_PARTY_LICENSES.txt", "src/THIRD_PARTY_LICENSES.txt",
     "build/share/doc/ventrolo/THIRD_PARTY_LICENSES.txt"},
    {"build_folder_without_source_file", "build/app", nullptr, nullptr, nullptr},
    {"neighbour_of_build_folder_is_outside", "build-asan/app", nullptr,
     "src/THIRD_PARTY_LICENSES.txt", nullptr},
    {"a_folder_named_like_the_file_is_no_file", "usr/bin",
     "usr/share/doc/ventrolo/THIRD_PARTY_LICENSES.txt/", nullptr, nullptr},
};

TEST(Lizenzdatei, IsFoundBesideTheInstallationOrInTheSourceTreeOfABuild) {
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir tmp;
        const QDir wurzel(tmp.path());
        ASSERT_TRUE(wurzel.mkpath(QString::fromUtf8(f.programm)));
        const QString inst =
            f.installiert ? wurzel.filePath(QString::fromUtf8(f.installiert)) : QString();
        if (inst.endsWith(u'/'))
            ASSERT_TRUE(QDir().mkpath(inst));
        else if (!inst.isEmpty())
            anlegen(inst);
        const QString quelle = wurzel.filePath(QStringLiteral("src/THIRD_PARTY_LICENSES.txt"));
        if (f.quelle) anlegen(quelle);
        const QString gefunden =
            lizenzdatei_finden(wurzel.filePath(QString::fromUtf8(f.programm)), kRelativ,
                               wurzel.filePath(QStringLiteral("build")), quelle);
        const QString erwartet =
            f.erwartet ? QDir::cleanPath(wurzel.filePath(QString::fromUtf8(f.erwartet)))
                       : QString();
        EXPECT_EQ(gefunden.toStdString(), erwartet.toStdString());
    }
}

// The path compiled into the program matches the layout the install rules produce.
TEST(Lizenzdatei, TheProgramLooksWhereTheInstallationPutsTheFile) {
    QTemporaryDir tmp;
    const QDir wurzel(tmp.path());
    ASSERT_TRUE(wurzel.mkpath(QStringLiteral("usr/bin")));
    const QString programm = wurzel.filePath(QStringLiteral("usr/bin"));
    EXPECT_TRUE(lizenzdatei_finden(programm).isEmpty()) << "outside the build folder";
    const QString datei =
        wurzel.filePath(QStringLiteral("usr/share/doc/ventrolo/THIRD_PARTY_LICENSES.txt"));
    anlegen(datei);
    EXPECT_EQ(lizenzdatei_finden(programm).toStdString(), datei.toStdString());
}

// Opens the dialog, hands it to pruefen once it shows, then presses its Close button.
// Returns whether the dialog was seen and closed that way.
bool mitDialog(GasApp& app, const std::function<void(QDialog&)>& pruefen) {
    bool gesehen = false;
    QTimer warten;
    int versuche = 0;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d == nullptr) {
            // Never wait for ever: a dialog that is not the active modal one fails the test.
            if (++versuche > 500) {
                warten.stop();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* offen = qobject_cast<QDialog*>(w)) offen->reject();
            }
            return;
        }
        warten.stop();
        gesehen = true;
        pruefen(*d);
        QPushButton* schliessen = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isDefault()) schliessen = b;
        if (schliessen != nullptr)
            QTest::mouseClick(schliessen, Qt::LeftButton);
        else
            d->reject();
    });
    warten.start(10);
    app.lizenzen();
    return gesehen;
}

// The texts of the dialog's labels, top to bottom.
QStringList texte(const QDialog& d) {
    QStringList aus;
    for (const QLabel* l : d.findChildren<QLabel*>()) aus << l->text();
    return aus;
}

QString tr(const char* key) {
    return QString::fromUtf8(I18n::instance().tr(key));
}

class Lizenzdialog : public ::testing::Test {
  protected:
    void TearDown() override { I18n::instance().set_language("en"); }
    GasApp app;
};

TEST_F(Lizenzdialog, NamesTheGroupsInOrderAndTheInstalledFile) {
    QTemporaryDir tmp;
    const QString datei = tmp.filePath(QStringLiteral("THIRD_PARTY_LICENSES.txt"));
    anlegen(datei);
    app.lizenzdatei = [&] { return datei; };
    QUrl geoeffnet;
    app.adresseOeffnen = [&](const QUrl& u) {
        geoeffnet = u;
        return true;
    };
    for (const char* sprache : {"en", "de"}) {
        SCOPED_TRACE(sprache);
        I18n::instance().set_language(sprache);
        const bool gesehen = mitDialog(app, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), tr("dialog.licenses"));
            const QStringList t = texte(d);
            ASSERT_GE(t.size(), 6);
            EXPECT_EQ(t.front(), tr("lic.intro"));
            const qsizetype g0 = t.indexOf(tr("lic.group0"));
            const qsizetype g1 = t.indexOf(tr("lic.group1"));
            const qsizetype g2 = t.indexOf(tr("lic.group2"));
            const qsizetype voll = t.indexOf(tr("lic.fulltext"));
            EXPECT_TRUE(g0 > 0 && g1 > g0 + 1 && g2 > g1 + 1 && voll > g2 + 1)
                << "each group heading is followed by at least one component";
            EXPECT_FALSE(t.contains(tr("lic.missing")));
            EXPECT_TRUE(t.filter(QStringLiteral("LGPL-3.0-only")).size() >= 2);
            // The path follows the full-text line and opens the file.
            ASSERT_LT(voll + 1, t.size());
            auto* pfad = d.findChildren<QLabel*>().at(voll + 1);
            EXPECT_TRUE(pfad->text().contains(datei.toHtmlEscaped())) << pfad->text().toStdString();
            emit pfad->linkActivated(QUrl::fromLocalFile(datei).toString());
            EXPECT_EQ(geoeffnet, QUrl::fromLocalFile(datei));
        });
        EXPECT_TRUE(gesehen);
    }
    EXPECT_NE(tr("lic.group0"), QStringLiteral("Compiled in")) << "the last round was German";
}

TEST_F(Lizenzdialog, SaysSoWhenTheFileIsNotInstalled) {
    app.lizenzdatei = [] { return QString(); };
    I18n::instance().set_language("de");
    const bool gesehen = mitDialog(app, [](QDialog& d) {
        const QStringList t = texte(d);
        EXPECT_TRUE(t.contains(tr("lic.missing")));
        EXPECT_FALSE(t.contains(tr("lic.fulltext")));
        EXPECT_TRUE(t.filter(QStringLiteral("THIRD_PARTY_LICENSES.txt")).size() == 1)
            << "only the missing-file line names the file";
        EXPECT_TRUE(t.contains(tr("lic.group2")));
    });
    EXPECT_TRUE(gesehen);
}

// Without a replacement the program looks for itself; the tests run inside the build folder,
// so they find the build folder's complete file.
TEST_F(Lizenzdialog, FromTheBuildFolderShowsTheBuildFoldersCompleteFile) {
    const bool gesehen = mitDialog(app, [](QDialog& d) {
        const QStringList t = texte(d);
        const qsizetype voll = t.indexOf(tr("lic.fulltext"));
        ASSERT_GE(voll, 0) << t.join(u'\n').toStdString();
        const QString pfad = d.findChildren<QLabel*>().at(voll + 1)->toolTip();
        EXPECT_TRUE(pfad.endsWith(QStringLiteral("/THIRD_PARTY_LICENSES.txt")));
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << pfad.toStdString();
        EXPECT_TRUE(datei.readAll().contains("GNU LESSER GENERAL PUBLIC LICENSE"));
    });
    EXPECT_TRUE(gesehen);
}

// The file that is installed and shown holds the GNU licences word for word, each once, and
// the notices of the source tree's file around them.
TEST(Lizenzdatei, HoldsTheGnuLicencesWordForWordBetweenTheNotices) {
    const auto lesen = [](const QString& pfad) {
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
        return f.readAll();
    };
    const QByteArray datei = lesen(QStringLiteral(VENTROLO_LIZENZDATEI));
    for (const char* name : {"LGPL-3", "GPL-3", "LGPL-2.1"}) {
        SCOPED_TRACE(name);
        const QByteArray text =
            lesen(QStringLiteral(VENTROLO_GNU_LIZENZEN) + u'/' + QLatin1String(name)).trimmed();
        ASSERT_GT(text.size(), 5000); // a whole licence, not a stub
        EXPECT_EQ(datei.count(text), 1);
    }
    EXPECT_FALSE(datei.contains("@GNU_LIZENZTEXTE@"));
    const QByteArray quelle = lesen(QStringLiteral(VENTROLO_LIZENZ_QUELLTEXT));
    const qsizetype marke = quelle.indexOf("@GNU_LIZENZTEXTE@\n");
    ASSERT_GT(marke, 0);
    EXPECT_TRUE(datei.startsWith(quelle.left(marke)));
    EXPECT_TRUE(datei.endsWith(quelle.mid(marke + 18)));
    // Appendix A is followed by B, B by D, D by E.
    const qsizetype a = datei.indexOf("Appendix A: GNU Lesser General Public License version 3");
    const qsizetype b = datei.indexOf("Appendix B: GNU General Public License version 3");
    const qsizetype d = datei.indexOf("Appendix D: GNU Lesser General Public License version 2.1");
    const qsizetype e = datei.indexOf("Appendix E:");
    EXPECT_TRUE(a > 0 && a < b && b < d && d < e) << a << " " << b << " " << d << " " << e;
}

} // namespace
