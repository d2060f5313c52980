// The calendar of a date field: the popup beside the field and picking a day in it.
#include <QCalendar>
#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "app/datumfeld.h"
#include "app/gasapp.h"
#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"

namespace {

QDate als_qdate(int tag) {
    int j = 0, m = 0, t = 0;
    gas::datum_aus(tag, j, m, t);
    return QDate(j, m, t);
}

int als_tag(QDate d) {
    return gas::tag_aus(d.year(), d.month(), d.day());
}

int monat_von(int tag) {
    int j = 0, m = 0, t = 0;
    gas::datum_aus(tag, j, m, t);
    return j * 12 + m;
}

// The calendar's popup window; its hiding is the one close report, whatever closed it.
class KalenderFenster : public QFrame {
  public:
    explicit KalenderFenster(QWidget* eltern) : QFrame(eltern, Qt::Popup) {
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameStyle(QFrame::StyledPanel | QFrame::Plain); // a popup has no window frame
    }

    std::function<void()> geschlossen;

  protected:
    void hideEvent(QHideEvent* ereignis) override {
        QFrame::hideEvent(ereignis);
        if (!geschlossen) return;
        const auto melden = std::move(geschlossen);
        geschlossen = nullptr;
        melden();
    }
};

// The calendar turns a click on a greyed day of a neighbouring month into a page change
// before it reports the click, so the month shown when the button came up is kept here.
// Return and Enter pick the selected day, which keyboard paging keeps on the shown page.
class KalenderWaechter : public QObject {
  public:
    KalenderWaechter(GasApp& app, QCalendarWidget* kalender)
        : QObject(kalender), app_(app), kalender_(kalender) {}

    std::optional<int> monat_beim_klick;

  protected:
    bool eventFilter(QObject*, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::MouseButtonRelease) {
            monat_beim_klick = app_._pickerMonat;
        } else if (ereignis->type() == QEvent::KeyPress) {
            const auto* taste = static_cast<QKeyEvent*>(ereignis);
            if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
                // After paging with the arrows the selection may lie on another page.
                const int tag = als_tag(kalender_->selectedDate());
                if (monat_von(tag) == app_._pickerMonat) app_.datumGeklickt(tag);
                return true;
            }
        }
        return false;
    }

  private:
    GasApp& app_;
    QCalendarWidget* kalender_;
};

// Below the field when there is room on its screen, else above, so the calendar covers
// neither the header nor the menu bar; never past the sides.
QPoint platz_neben(const QWidget* feld, QSize groesse) {
    const QRect anker(feld->mapToGlobal(QPoint(0, 0)), feld->size());
    const QRect schirm = feld->screen() != nullptr ? feld->screen()->availableGeometry()
                                                   : QRect(anker.topLeft(), groesse);
    constexpr int kLuecke = 4;
    int y = anker.bottom() + 1 + kLuecke;
    if (y + groesse.height() > schirm.bottom() + 1) y = anker.top() - kLuecke - groesse.height();
    const int x_max = std::max(schirm.left(), schirm.right() + 1 - groesse.width());
    const int x = std::clamp(anker.center().x() - groesse.width() / 2, schirm.left(), x_max);
    return {x, y};
}

int tag_von(const Daten& d, Seite seite) {
    return seite == Seite::alt ? d._alt_tag : d._neu_tag;
}

} // namespace

void GasApp::kalenderOeffnen(GasDatumFeld* feld, Seite seite) {
    kalenderSchliessen(); // its close report clears the previous target
    _datumZiel = seite;
    _datumFeld = feld;
    int d = tag_von(daten(), seite);
    if (d == 0) d = heute();
    d = std::clamp(d, gas::kErsterTag, gas::kLetzterTag); // the calendar cannot show more
    _pickerMonat = monat_von(d);

    const I18n& t = I18n::instance();
    auto* fenster = new KalenderFenster(feld->window());
    auto* kalender = new QCalendarWidget(fenster);
    kalender->setCalendar(QCalendar(QCalendar::System::Gregorian));
    kalender->setLocale(QLocale(q(t.code)));
    kalender->setFirstDayOfWeek(fmt().wochenstart == 6 ? Qt::Sunday : Qt::Monday);
    kalender->setDateRange(als_qdate(gas::kErsterTag), als_qdate(gas::kLetzterTag));
    kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    kalender->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    kalender->setSelectedDate(als_qdate(d));
    for (const auto& [name, key] : {std::pair{"qt_calendar_prevmonth", "cal.month_back"},
                                    std::pair{"qt_calendar_nextmonth", "cal.month_fwd"}}) {
        if (auto* knopf = kalender->findChild<QToolButton*>(QLatin1String(name))) {
            knopf->setToolTip(q(t.tr(key)));
            knopf->setAccessibleName(q(t.tr(key)));
        }
    }

    auto* waechter = new KalenderWaechter(*this, kalender);
    if (auto* ansicht = kalender->findChild<QTableView*>()) {
        ansicht->installEventFilter(waechter);
        ansicht->viewport()->installEventFilter(waechter);
    }
    connect(kalender, &QCalendarWidget::currentPageChanged, kalender,
            [this, kalender](int jahr, int monat) {
                if (kalender == _picker) _pickerMonat = jahr * 12 + monat;
            });
    connect(kalender, &QCalendarWidget::clicked, kalender, [this, kalender, waechter](QDate tag) {
        if (kalender != _picker) return;
        if (waechter->monat_beim_klick) _pickerMonat = *waechter->monat_beim_klick;
        waechter->monat_beim_klick.reset();
        datumGeklickt(als_tag(tag));
    });

    auto* heute_knopf = new QPushButton(q(t.tr("cal.today")), fenster);
    heute_knopf->setAutoDefault(false);
    connect(heute_knopf, &QPushButton::clicked, kalender, [this, kalender] {
        if (kalender == _picker) datumHeute();
    });

    auto* stapel = new QVBoxLayout(fenster);
    stapel->setContentsMargins(8, 8, 8, 8);
    stapel->setSpacing(6);
    stapel->addWidget(kalender, 0, Qt::AlignHCenter);
    stapel->addWidget(heute_knopf); // as wide as the calendar
    fenster->adjustSize();

    fenster->geschlossen = [this, fenster] { popoverDidClose(fenster); };
    _pop = fenster;
    _picker = kalender;
    fenster->move(platz_neben(feld, fenster->size()));
    fenster->show();
    kalender->setFocus(Qt::PopupFocusReason);
}

void GasApp::kalenderSchliessen() {
    if (_pop && _pop->isVisible()) _pop->close();
}

void GasApp::datumGeklickt(int tag) {
    const int monat = monat_von(tag);
    if (monat != _pickerMonat) {
        // The calendar moved to another month: only a click on a day shown there picks.
        _pickerMonat = monat;
        return;
    }
    if (_datumZiel && tag != tag_von(daten(), *_datumZiel)) datumSetzen(tag);
    kalenderSchliessen();
}

void GasApp::datumHeute() {
    const int t = heute();
    if (_datumZiel && t != tag_von(daten(), *_datumZiel)) datumSetzen(t);
    kalenderSchliessen();
}

void GasApp::datumSetzen(int tag) {
    if (!_datumZiel) return;
    zeigen(_sitzung.datumSetzen(*_datumZiel, tag));
    // The field shows the day picked, even day 0, which the document holds as no date.
    if (_datumFeld) _datumFeld->setText(q(datum(tag)));
}

void GasApp::popoverDidClose(QWidget* pop) {
    // A report from a calendar that is no longer the current one changes nothing.
    if (pop != _pop) return;
    _datumZiel.reset();
    _datumFeld = nullptr;
}
