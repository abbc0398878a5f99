#pragma once
// The messages, captions and labels of the motor speed tools: the motor values, the governor
// dialog and the speed measurement. Texts the tools share with every command ("Keine
// Verbindung!", "Schreibfehler!", "Zuerst Werte einlesen!") are the controller layer's.

#include <string_view>

namespace vl::motor_texts {

// The caption of the tools' own boxes.
inline constexpr std::string_view kCaptionError = "Error!";

// Motor values.
inline constexpr std::string_view kPoleCountNotAllowed = "Polzahl: Wert nicht zulässig!";
inline constexpr std::string_view kPoleCountOdd = "Polzahl: nur gerade Werte möglich!";
inline constexpr std::string_view kPoleCountTooWide = "Polzahl: max. 2-stellig!";

// Governor dialog.
// The limit is 2666 Hz although the message has always named 2500.
inline constexpr std::string_view kFrequencyTooHigh = "max. 2500 Hz";
// "min. " + the lowest frequency the controller takes at its clock + " Hz".
inline constexpr std::string_view kFrequencyTooLowStart = "min. ";
inline constexpr std::string_view kFrequencyTooLowEnd = " Hz";
inline constexpr std::string_view kPOutOfRange = "P: 1 - 10 !";
inline constexpr std::string_view kIOutOfRange = "I: 1 - 5 !";

// Speed measurement.
inline constexpr std::string_view kMeasurementNeedsVersion = "Verfügbar ab V10.11";
inline constexpr std::string_view kMeasurementNeedsSpi = "nur verfügbar über SPI-Schnittstelle";
inline constexpr std::string_view kNotVarloTork4 = "angeschlossenes Gerät ist kein Varlo-Tork4!";
inline constexpr std::string_view kTestProgramNotLocked = "nur mögl. wenn Testprogramm gesperrt";
inline constexpr std::string_view kAdapterMissing = "adapter?";
inline constexpr std::string_view kLabelSecondsLeft = "Sek. Restzeit";
inline constexpr std::string_view kLabelPropellerSpeed = "Prop-Drehzahl,  U/min";

// The run's plot and its file.
inline constexpr std::string_view kPlotTimeAxis = "Zeit, s";
inline constexpr std::string_view kPlotSpeedAxis = "Drehzahl, U/min";
inline constexpr std::string_view kPlotPropellerCurve = "Prop-Drehzahl";
inline constexpr std::string_view kPlotMotorCurve = "Motor-Drehzahl";
inline constexpr std::string_view kPlotNoValues = "Keine Messwerte";
// "Nach " + seconds + " s: Prop-Drehzahl " + speed + " U/min, Motor-Drehzahl " + speed + " U/min".
inline constexpr std::string_view kPlotSummaryAfter = "Nach ";
inline constexpr std::string_view kSaveSpeedLogTitle = "Messung speichern";
inline constexpr std::string_view kCsvFilterLabel = "CSV-Dateien (*.csv)";
inline constexpr std::string_view kCsvFilterPattern = "*.csv";
inline constexpr std::string_view kCsvColumns[] = {
    "Zeit, s",
    "Impulse",
    "el.Freq. Motorphase, Hz",
    "el. Freq. Motorphase, U/min",
    "Motor-Drehzahl, U/min",
    "Prop-Drehzahl, U/min",
    "Polzahl",
    "Getriebe-Untersetzung 1:",
};
// "Messung nicht gespeichert: " + the path, with why under it.
inline constexpr std::string_view kSpeedLogNotSaved = "Messung nicht gespeichert: ";
inline constexpr std::string_view kNotRegularFile =
    "Unter diesem Namen steht keine gewöhnliche Datei, sondern eine Verknüpfung, ein Ordner oder "
    "ein Gerät.";

// What the governor dialog puts into its speed fields while it reads or writes.
inline constexpr std::string_view kTwoBlanks = "  ";
// What the main form's frequency field shows once the governor dialog has been opened.
inline constexpr std::string_view kThreeBlanks = "   ";

}  // namespace vl::motor_texts
