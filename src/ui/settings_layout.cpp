#include "settings_layout.h"

#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include <algorithm>

namespace {

// A row across spans four columns, as the window's rows always have: the labels', the fields' and
// two that stay empty.
constexpr int kColumns = 4;

}  // namespace

SettingsLayout::SettingsLayout(wxWindow* panel)
    : panel_(panel),
      rows_(std::make_unique<wxGridBagSizer>(0, 0)),
      beside_(std::make_unique<wxBoxSizer>(wxVERTICAL)) {}

SettingsLayout::~SettingsLayout() = default;

void SettingsLayout::add_labelled(wxWindow* label, wxWindow* field, int field_border) {
    add_at_row(label, 0, 10);
    add_at_row(field, 1, field_border);
    ++row_;
}

void SettingsLayout::add_across(wxWindow* item, int border) {
    rows_->Add(item, wxGBPosition(row_++, 0), wxGBSpan(1, kColumns), wxALL, border);
}

void SettingsLayout::add_across(wxSizer* item, int border) {
    rows_->Add(item, wxGBPosition(row_++, 0), wxGBSpan(1, kColumns), wxALL, border);
}

void SettingsLayout::add_beside(wxSizer* group) {
    // 5 between two groups, none above the first or below the last.
    beside_->Add(group, 0, beside_empty_ ? wxEXPAND : wxTOP | wxEXPAND, 5);
    beside_empty_ = false;
}

void SettingsLayout::finish(wxWindow* first_button, wxWindow* second_button) {
    // The groups beside reach down to the last row, and the buttons stand below both: however
    // tall the groups are, the keys come to the buttons last, going down the window.
    rows_->Add(beside_.release(), wxGBPosition(0, kColumns), wxGBSpan(std::max(row_, 1), 1), wxALL,
               5);
    add_at_row(first_button, 0, 5);
    add_at_row(second_button, 1, 5);
    // Room the window has beyond the rows goes above the buttons, which stay at its bottom.
    if (row_ > 0) rows_->AddGrowableRow(row_ - 1);
    panel_->SetSizer(rows_.release());
}

void SettingsLayout::add_at_row(wxWindow* item, int column, int border) {
    rows_->Add(item, wxGBPosition(row_, column), wxGBSpan(1, 1), wxALL, border);
}
