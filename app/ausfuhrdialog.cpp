// The CSV export's choice of flavour, each with a line saying what it means.
#include "app/ausfuhrdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "app/utf8.h"
#include "i18n/i18n.h"

namespace {

// Asks which CSV flavour to export, using two radio buttons, each followed by a dimmed explanation
// that also serves as its accessible description. Both buttons become children of the dialog
// through its layout, so Qt keeps them mutually exclusive, and the regional one starts checked.
// The button box only accepts or rejects the dialog; the choice itself stays in the radio buttons
// and is read through art().
QString knopf(const char* schluessel) {
    std::string t = I18n::instance().tr(schluessel);
    // The catalogue's "_" marks are dropped and a literal "&" is doubled, since a button would
    // read a single one as a mnemonic: "_A & B" becomes "A && B" and shows as "A & B".
    t.erase(std::remove(t.begin(), t.end(), '_'), t.end());
    return q(t).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The description below a choice, indented to its text and read out with it.
QLabel* erklaerung(QRadioButton* wahl, const char* schluessel) {
    auto* l = new QLabel(q(I18n::instance().tr(schluessel)));
    l->setWordWrap(true);
    l->setContentsMargins(24, 0, 0, 8);
    l->setEnabled(false); // the dimmed colour of secondary text
    wahl->setAccessibleDescription(l->text());
    return l;
}

} // namespace

GasAusfuhrDialog::GasAusfuhrDialog(QWidget* eltern) : QDialog(eltern) {
    const I18n& t = I18n::instance();
    setWindowTitle(q(t.tr("export.title")));
    _rbRegional = new QRadioButton(knopf("export.regional"));
    _rbSchlicht = new QRadioButton(knopf("export.plain"));
    _rbRegional->setChecked(true);

    auto* knoepfe = new QDialogButtonBox;
    QPushButton* ok = knoepfe->addButton(knopf("export.ok"), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(knopf("btn.cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* stapel = new QVBoxLayout(this);
    stapel->addWidget(_rbRegional);
    stapel->addWidget(erklaerung(_rbRegional, "export.regional.tip"));
    stapel->addWidget(_rbSchlicht);
    stapel->addWidget(erklaerung(_rbSchlicht, "export.plain.tip"));
    stapel->addWidget(knoepfe);
    setMinimumWidth(420);
    _rbRegional->setFocus();
}

CsvArt GasAusfuhrDialog::art() const {
    // Only the plain button is tested; whenever it is not checked, the answer is regional.
    return _rbSchlicht->isChecked() ? CsvArt::schlicht : CsvArt::regional;
}
