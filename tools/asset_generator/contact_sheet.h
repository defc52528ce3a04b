// One review picture showing every shipped picture at its own size, labelled with its file name.
#pragma once

#include <QImage>
#include <vector>

#include "picture_catalog.h"

namespace varlo::art {

QImage ContactSheet(const std::vector<PictureAsset>& pictures, const std::vector<QImage>& drawn);

}  // namespace varlo::art
