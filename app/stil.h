// The application's style: the platform's own, except that the icons Qt builds eagerly for
// buttons that rarely show are read only when one is first drawn.
#pragma once

#include <QProxyStyle>

class GasStil : public QProxyStyle {
  public:
    // Without a base style the platform's default is used, as without this style.
    GasStil() = default;

    // The menu bar and tool bars make their overflow buttons' icons as they are built: reading
    // those images loads every image format plugin, before the first frame. The icon returned
    // here asks the base style the first time it is drawn or measured.
    QIcon standardIcon(StandardPixmap symbol, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
