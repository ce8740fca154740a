import QtQuick

// The baseline: a window of the program's size with one rectangle.
Rectangle {
    width: 1000
    height: 600
    color: "#202020"
}
