;; DCL dialogs without a screen: the .dcl file read, the tiles set from the
;; script, and start_dialog answered from the input (dialog.in): a line
;; "key=value" sets a tile, "key" presses one, an empty line presses OK.
(load "common.lsp")
(show "a file that is not there" (load_dialog "no_such_dialogs.dcl"))
(show "a file that does not parse" (load_dialog "dialog_bad"))
(setq id (load_dialog "dialog.dcl"))
(show "loaded" (> id 0))
(show "no such dialog" (new_dialog "no_such" id))

(defun run-layer-dialog (/ status)
  (if (not (new_dialog "layer_dialog" id)) (exit))
  (start_list "colors")
  (mapcar 'add_list '("red" "yellow" "green"))
  (end_list)
  (set_tile "colors" "0")
  (setq before (list (get_tile "name") (get_tile "frozen") (get_tile "weight") (get_attr "name" "edit_width")))
  (action_tile "reset" "(set_tile \"name\" \"0\") (setq resets (1+ resets))")
  (action_tile "colors" "(setq picked (list $key $value $reason))")
  (action_tile "accept"
    "(setq result (list (get_tile \"name\") (get_tile \"colors\") (get_tile \"frozen\") (get_tile \"weight\"))) (done_dialog 1)")
  (setq status (start_dialog))
  (list status result))

(setq resets 0 picked nil result nil)
(show "first run" (run-layer-dialog))
(show "as it opened" before)
(show "the list's action" picked)
(show "reset pressed" resets)

(setq result nil)
(show "cancelled" (run-layer-dialog))
(show "nothing accepted" result)

;; A dialog of the file without actions: OK and Cancel end it themselves.
(new_dialog "confirm" id)
(show "confirm by Enter" (start_dialog))
(new_dialog "confirm" id)
(mode_tile "accept" 1)
(show "confirm with OK disabled" (start_dialog))
(new_dialog "confirm" id)
(show "the input ends" (start_dialog))
(unload_dialog id)
(princ)
