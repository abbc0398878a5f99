#pragma once
// Every message and caption the update subsystem shows, in one place; the texts themselves, in
// both languages, are in the catalogue's update section.

#include <string_view>

#include "resources/texts.h"

namespace vl {

// A scrambled file that cannot be opened for its checksum.
inline constexpr Text kCannotOpenInputFile{TextId::UpdateCannotOpenInputFile};
inline constexpr Text kCannotOpenInputFileCaption{TextId::CtlCaptionErrorLoud};
// A scrambled file whose checksum does not match.
inline constexpr Text kWrongFile{TextId::UpdateWrongFile};
inline constexpr Text kWrongFileCaption{TextId::UpdateCaptionWrongFile};

// The update command (menu item 1147).
inline constexpr Text kChooserTitle{TextId::UpdateChooserTitle};
inline constexpr std::string_view kChooserFilter = "*.upd";  // a pattern, the same everywhere
inline constexpr Text kFileNotReadable{TextId::UpdateFileNotReadable};
inline constexpr Text kFileNotCompatible{TextId::UpdateFileNotCompatible};
inline constexpr Text kFileError1{TextId::UpdateFileError1};  // no open for the form
inline constexpr Text kFileError2{TextId::UpdateFileError2};  // plain: no open to program
inline constexpr Text kFileError3{TextId::UpdateFileError3};  // scrambled: the same
inline constexpr Text kFileError4{TextId::UpdateFileError4};  // no record at all
inline constexpr Text kFileError5{TextId::UpdateFileError5};  // a record without ":"
inline constexpr Text kFileError6{TextId::UpdateFileError6};  // an invalid character
inline constexpr Text kPageChangeFailed{TextId::UpdatePageChangeFailed};
inline constexpr Text kLastPageFailed{TextId::UpdateLastPageFailed};
inline constexpr Text kConfirmUpdate{TextId::UpdateConfirm};
inline constexpr Text kConfirmWithoutSetup{TextId::UpdateConfirmWithoutSetup};
inline constexpr Text kConfirmCaption{TextId::CtlCaptionWarning};
// The detail under the confirmation: the file, the controller's version now, the versions the
// file fits, and what the user must not do meanwhile.
inline constexpr Text kConfirmFile{TextId::UpdateConfirmFile};
inline constexpr Text kConfirmController{TextId::UpdateConfirmController};
inline constexpr Text kConfirmControllerUnknown{TextId::UpdateConfirmControllerUnknown};
inline constexpr Text kConfirmFits{TextId::UpdateConfirmFits};
inline constexpr Text kConfirmFitsNone{TextId::UpdateConfirmFitsNone};
inline constexpr Text kConfirmSafety{TextId::UpdateConfirmSafety};
// The window's line under the StatusField while the update runs.
inline constexpr Text kDetailChecking{TextId::UpdateDetailChecking};
inline constexpr Text kDetailProgramming{TextId::UpdateDetailProgramming};
inline constexpr std::string_view kEmptyCaption = "";
inline constexpr Text kStatusUpdating{TextId::UpdateStatusUpdating};
// An update that stopped after its first page: the controller's firmware is incomplete, and the
// update file's name ({file}) is the one to run again.
inline constexpr Text kUpdateIncomplete{TextId::UpdateIncomplete};
inline constexpr Text kUpdateIncompleteCaption{TextId::CtlCaptionErrorLoud};

}  // namespace vl
