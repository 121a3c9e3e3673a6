// The start-up steps that fill the window from the settings: the source list, the stored
// source index clamped into its range (and written back), then that source selected.
#pragma once

class MainFrame;

// Returns the index that was selected.
long RestoreSelection(MainFrame& frame);
