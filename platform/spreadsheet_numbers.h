// Numbers as a spreadsheet writes them in its cells: the decimal mark of its
// language, a point or a comma, and in a sheet with decimal commas a point
// that groups thousands (4.700, 1.500,25). Each cell is read by the
// dialogue's own readers once its marks have said what they mean.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a sheet writes decimals. Comma: 4,7 and 4.700 (four thousand seven
// hundred). Point: 4.7, and no thousands mark. Unknown: the sheet has not
// said; each cell is then read by the one meaning its marks can have, and a
// cell whose marks could mean either (4.700, 1,000) is not a number.
enum class DecimalMark { Comma, Point, Unknown };

// What the marks of a cell's number say of the sheet: Comma for 4,7,
// 1.000.000 or 1.500,25; Point for 4.7, 0.470 or 1,500.25; Unknown for a
// cell without a mark or with one that could be either (4.700, 1,000).
DecimalMark decimal_mark_of(std::string_view cell);

struct CellNumber {
  bool read = false;
  float value = 0;
  // When the cell is not a number, why, in a few words where they help
  // ("aquí la coma es el decimal: 4,7", "con -p se lee 4700"); else empty.
  std::string reason;
};

// The number that is the whole cell but the blanks around it, in the
// sheet's style, read plainly (scan_float) or with SI prefixes
// (scan_prefixed_float). With prefixes and the `unit` of the cell's input
// (as the screens write it, "" for none), a unit written after the number
// must fit it as at a value prompt (unit_fits): "5 mA" in an ohms
// column is not a number, and its reason names the unit ("la unidad aquí
// es ohms"); without `unit` any unit is passed over. A plain cell that the
// prefixed reader would take (with that unit) says so in its reason, with
// the decimal it reads (prefixed_decimal_text).
CellNumber read_cell_number(std::string_view cell, DecimalMark mark, bool prefixes,
                            std::optional<std::string_view> unit = std::nullopt);
