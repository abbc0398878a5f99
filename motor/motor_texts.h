#pragma once
// Every message, caption and label of the motor speed tools: the motor values, the governor
// dialog and the speed measurement.

#include <string_view>

namespace vl::motor_texts {

// Captions.
inline constexpr std::string_view kCaptionError = "Error!";
inline constexpr std::string_view kCaptionErrorLoud = "ERROR!";
inline constexpr std::string_view kCaptionMainWindowError = "Error";

// Motor values.
inline constexpr std::string_view kPoleCountNotAllowed = "Polzahl: Wert nicht zulässig!";
inline constexpr std::string_view kPoleCountOdd = "Polzahl: nur gerade Werte möglich!";
inline constexpr std::string_view kPoleCountTooWide = "Polzahl: max. 2-stellig!";

// Governor dialog.
inline constexpr std::string_view kNoConnection = "Keine Verbindung!";
inline constexpr std::string_view kNotSetUp = "Erst nach Setup mit Fernsteuerung verfügbar!";
// The limit is 2666 Hz although the message has always named 2500.
inline constexpr std::string_view kFrequencyTooHigh = "max. 2500 Hz";
// "min. %d Hz": the lowest frequency whose word the controller takes at its clock.
inline constexpr std::string_view kFrequencyTooLowFormat = "min. %d Hz";
inline constexpr std::string_view kPOutOfRange = "P: 1 - 10 !";
inline constexpr std::string_view kIOutOfRange = "I: 1 - 5 !";
inline constexpr std::string_view kWriteError = "Schreibfehler!";

// Speed measurement.
inline constexpr std::string_view kMeasurementNeedsVersion = "Verfügbar ab V10.11";
inline constexpr std::string_view kMeasurementNeedsSpi = "nur verfügbar über SPI-Schnittstelle";
inline constexpr std::string_view kNotVarloTork4 = "angeschlossenes Gerät ist kein Varlo-Tork4!";
inline constexpr std::string_view kTestProgramNotLocked = "nur mögl. wenn Testprogramm gesperrt";
inline constexpr std::string_view kAdapterMissing = "adapter?";
inline constexpr std::string_view kLabelSecondsLeft = "Sek. Restzeit";
inline constexpr std::string_view kLabelPropellerSpeed = "Prop-Drehzahl,  U/min";

// Field contents.
inline constexpr std::string_view kBlank = " ";
inline constexpr std::string_view kTwoBlanks = "  ";
inline constexpr std::string_view kThreeBlanks = "   ";

}  // namespace vl::motor_texts
