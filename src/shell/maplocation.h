#pragma once

// "Set Location" of the map windows: the typed point becomes the current
// location. One rule for both maps, so a point the one map refuses the other
// refuses too.

class QLineEdit;
class QWidget;

namespace tavisol {

struct MapLocationFields {
    QLineEdit *name = nullptr;
    QLineEdit *longitude = nullptr;
    QLineEdit *latitude = nullptr;
    QLineEdit *altitude = nullptr;
};

// A box holding no number, or a value out of range, is refused as the
// location dialog refuses it, with the focus on its box, and nothing is
// stored; a polar latitude that is stored is noted. Commas in the boxes
// become points once the location is stored. Returns true when the location
// was stored.
bool StoreMapLocation(QWidget *window, const MapLocationFields &fields);

} // namespace tavisol
