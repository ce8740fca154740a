import QtQuick

// A picture decoded when its item is first shown, and kept from then on: the
// backgrounds of pages and panels that start hidden cost neither start-up
// time nor memory until they are opened. It has no size of its own before
// that, so give it one.
Image {
    // What `source` becomes once the item has been shown.
    property url lazySource
    property bool shownOnce: false

    source: shownOnce ? lazySource : ""
    onVisibleChanged: if (visible) shownOnce = true
    Component.onCompleted: if (visible) shownOnce = true
}
