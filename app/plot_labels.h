// The picture's words in each language the program speaks.
#pragma once

#include "messages.h"
#include "svg_plot.h"

// The labels of the picture in `language`, UTF-8.
const PlotLabels& plot_labels(Language language);
