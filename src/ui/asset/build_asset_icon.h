#pragma once

class QString;
class QWidget;

namespace zv {

/// The round icon of an asset or bank in a `size` by `size` box: the image
/// at `url` inside a white circle, loaded through the network image cache
/// (http and https only); an empty box when there is no address.
QWidget* buildAssetIcon(int size, const QString& url, QWidget* parent = nullptr);

} // namespace zv
