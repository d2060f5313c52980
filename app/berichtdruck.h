// The year report on paper or as PDF: each year from a new page with its suppliers and
// tariffs, the periods table (continued on further pages when long) and the year's totals.
#pragma once

#include <QPageSize>

#include <functional>
#include <string>
#include <vector>

#include "session/jahresbericht.h"

class QPagedPaintDevice;
class QPainter;
class QRectF;

// Paints a year's monthly chart into the area. The report gives it a section below the
// totals when one is given, and has none without.
using Diagrammzeichner = std::function<void(QPainter&, const QRectF&, int jahr)>;

// Paints the years onto the device's pages, and the billing year's balance (its heading
// first) on a page after them when there is one; returns the number of pages.
int bericht_malen(QPagedPaintDevice& geraet, const std::vector<Berichtsjahr>& jahre,
                  const Diagrammzeichner& diagramm = {},
                  const std::vector<std::string>& bilanz = {});

// The paper of the platform's locale: Letter where it is the custom, A4 elsewhere.
QPageSize::PageSizeId papier_der_gegend();

// The report as a PDF file, replaced whole or not at all.
bool bericht_pdf(const std::string& pfad, const std::vector<Berichtsjahr>& jahre,
                 QPageSize::PageSizeId papier, std::string& fehler,
                 const Diagrammzeichner& diagramm = {},
                 const std::vector<std::string>& bilanz = {});
