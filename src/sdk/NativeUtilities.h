/// Calls into the app's native-utilities Java class.
#pragma once

#include <string>

extern "C" {
/// Stores the value at that index of the Java side's list of spare ints; nothing happens when the Java method
/// cannot be found.
void setIntSpareListForIndex(int& index, int& value);
}

/// Opens the app's store page for rating.
void goRating();
/// Opens a new mail, ready to send.
void sendMail(const std::string& to, const std::string& subject, const std::string& body);
/// The application's label.
std::string getAppName();
/// Sends one named analytics event.
void onEvent(const std::string& name);
