// RecordingPropertyListOutput: keeps what the export asks to write, by path,
// so tests can read the layer properties and the layer list back.
#pragma once

#include "psdparser/parser/LayerProperties.h"

#include <map>
#include <string>
#include <vector>

class RecordingPropertyListOutput : public psdparser::PropertyListOutput {
public:
    bool write_layer_properties(const std::string& path, const psdparser::LayerProperties& properties) override
    {
        properties_[path] = properties;
        order_.push_back(path);
        return true;
    }
    bool write_string_array(const std::string& path, const std::vector<std::string>& strings) override
    {
        arrays_[path] = strings;
        return true;
    }

    std::map<std::string, psdparser::LayerProperties> properties_;
    std::map<std::string, std::vector<std::string>> arrays_;
    std::vector<std::string> order_;
};
