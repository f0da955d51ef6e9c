#include "shell/maplocation.h"

#include <QLineEdit>

#include "shell/appstate.h"
#include "shell/dialoglogic.h"
#include "shell/messages.h"

namespace tavisol {

bool StoreMapLocation(QWidget *window, const MapLocationFields &f) {
    // Every box read as the dialogs read a field: a box holding anything but
    // one number is refused, never read as its leading number or as 0.
    const auto read = [](const QLineEdit *box) { return dialogs::ReadNumberField(box->text().toStdString()); };
    const std::optional<double> lon = read(f.longitude);
    const std::optional<double> lat = read(f.latitude);
    const std::optional<double> altitude = read(f.altitude);
    std::optional<dialogs::LocationRefusal> refused = dialogs::RefuseCoordinates(lon, lat);
    if (!refused)
        refused = dialogs::RefuseAltitude(altitude);
    if (refused) {
        ShowMessage(window, refused->message);
        QLineEdit *box = refused->field == dialogs::FocusField::Longitude  ? f.longitude
                         : refused->field == dialogs::FocusField::Latitude ? f.latitude
                                                                           : f.altitude;
        box->setFocus();
        return false;
    }
    // Only about a point that is stored.
    if (dialogs::IsPolar(*lat))
        ShowMessage(window, Message{"Please note that the specified point lies in the polar region.",
                                    " Polar Region", MsgIcon::Question});
    const dialogs::Confirmation c = dialogs::StoreLocation(f.name->text().toStdString(), *lon, *lat, *altitude,
                                                           RecalcMarks::Both, MessageSinkFor(window));
    if (!c.stored)
        return false;
    for (QLineEdit *box : {f.longitude, f.latitude, f.altitude})
        box->setText(box->text().replace(QLatin1Char(','), QLatin1Char('.')));
    return true;
}

} // namespace tavisol
