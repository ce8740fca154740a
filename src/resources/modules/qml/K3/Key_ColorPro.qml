import QtQuick

// Stand-in for the key with its preview behaviour until the preview lands.
Key_Color {}
