#pragma once
// The messages, captions and labels of the motor speed tools: the motor values, the governor
// dialog and the speed measurement, from the catalogue (resources/catalogue/motor.def). Texts
// the tools share with every command ("Keine Verbindung!", "Schreibfehler!", "Zuerst Werte
// einlesen!") are the controller layer's.

#include <string_view>

#include "resources/texts.h"

namespace vl::motor_texts {

// The caption of the tools' own boxes.
inline constexpr Text kCaptionError{TextId::LineCaptionErrorMark};

// Motor values.
inline constexpr Text kPoleCountNotAllowed{TextId::MotorPoleCountNotAllowed};
inline constexpr Text kPoleCountOdd{TextId::MotorPoleCountOdd};
// The settings file refuses the same pole counts with the same words.
inline constexpr Text kPoleCountTooWide{TextId::CtlPoleCountTooWide};

// Governor dialog.
inline constexpr Text kFrequencyTooHigh{TextId::MotorFrequencyTooHigh};
// "min. {hz} Hz": the lowest frequency the controller takes at its clock.
inline constexpr Text kFrequencyTooLow{TextId::MotorFrequencyTooLow};
inline constexpr Text kPOutOfRange{TextId::MotorPOutOfRange};
inline constexpr Text kIOutOfRange{TextId::MotorIOutOfRange};

// Speed measurement.
inline constexpr Text kMeasurementNeedsVersion{TextId::MotorMeasurementNeedsVersion};
inline constexpr Text kMeasurementNeedsSpi{TextId::CtlSpiOnly};
inline constexpr Text kNotVarloTork4{TextId::CtlNotVarloTork4};
inline constexpr Text kTestProgramNotLocked{TextId::MotorTestProgramNotLocked};
inline constexpr Text kAdapterMissing{TextId::MotorAdapterMissing};
inline constexpr Text kLabelSecondsLeft{TextId::MotorLabelSecondsLeft};
inline constexpr Text kLabelPropellerSpeed{TextId::MotorLabelPropellerSpeed};

// The run's plot and its file.
inline constexpr Text kPlotTimeAxis{TextId::MotorPlotTimeAxis};
inline constexpr Text kPlotSpeedAxis{TextId::MotorPlotSpeedAxis};
inline constexpr Text kPlotPropellerCurve{TextId::MotorPlotPropellerCurve};
inline constexpr Text kPlotMotorCurve{TextId::MotorPlotMotorCurve};
inline constexpr Text kPlotNoValues{TextId::MotorPlotNoValues};
// "Nach {seconds} s: Prop-Drehzahl {prop_rpm} U/min, Motor-Drehzahl {motor_rpm} U/min".
inline constexpr Text kPlotSummary{TextId::MotorPlotSummary};
inline constexpr Text kSaveSpeedLogTitle{TextId::MotorSaveSpeedLogTitle};
inline constexpr Text kCsvFilterLabel{TextId::MotorCsvFilterLabel};
inline constexpr std::string_view kCsvFilterPattern = "*.csv";
inline constexpr Text kCsvColumns[] = {
    {TextId::MotorCsvTime},          {TextId::MotorCsvPulses},     {TextId::MotorCsvElectricalHz},
    {TextId::MotorCsvElectricalRpm}, {TextId::MotorCsvMotorSpeed}, {TextId::MotorCsvPropellerSpeed},
    {TextId::MotorCsvPoleCount},     {TextId::MotorCsvGearRatio},
};
// "Messung nicht gespeichert: {file}", with why under it.
inline constexpr Text kSpeedLogNotSaved{TextId::MotorSpeedLogNotSaved};
inline constexpr Text kNotRegularFile{TextId::MotorNotRegularFile};

// What the governor dialog puts into its speed fields while it reads or writes.
inline constexpr std::string_view kTwoBlanks = "  ";
// What the main form's frequency field shows once the governor dialog has been opened.
inline constexpr std::string_view kThreeBlanks = "   ";

}  // namespace vl::motor_texts
