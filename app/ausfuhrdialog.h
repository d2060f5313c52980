// The question before a CSV export: for spreadsheets in this language, or plain for programs.
#pragma once

#include <QDialog>

#include "session/verlauf_csv.h"

class QRadioButton;

class GasAusfuhrDialog : public QDialog {
    Q_OBJECT

  public:
    explicit GasAusfuhrDialog(QWidget* eltern = nullptr);

    CsvArt art() const;

    QRadioButton* _rbRegional = nullptr;
    QRadioButton* _rbSchlicht = nullptr;
};
