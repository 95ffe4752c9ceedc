// A dialog as public scripts write them: an edit box, a list, a toggle,
// radio buttons in a cluster, a button of its own, OK and Cancel.
@include "dialog_parts.dcl"

layer_dialog : dialog {
  label = "Layer";
  : edit_box { key = "name"; label = "Name:"; value = "WALLS"; edit_width = 20; }
  : list_box { key = "colors"; label = "Color"; height = 5; }
  : toggle { key = "frozen"; label = "Frozen"; }
  : boxed_radio_column {
    key = "weight"; label = "Weight";
    : radio_button { key = "thin"; label = "Thin"; value = "1"; }
    : radio_button { key = "thick"; label = "Thick"; }
  }
  : row { reset_button; spacer; }
  ok_cancel;
}

/* A second dialog of the same file, with no keys of its own. */
confirm : dialog { label = "Sure?"; ok_cancel; }
