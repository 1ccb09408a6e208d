#pragma once
#include "platform/ControlAbi.h"

// Identifiers of the Ravelle library. Generated once and kept: hosts store
// the class identifier with the controls they save.
namespace ravelle {

constexpr const char* ProgId = "Ravelle.HyperLink";
constexpr const char* PageProgId = "Ravelle.PropertyPage1";
constexpr const char* TypeLibName = "Ravelle";
constexpr const char* TypeLibVersion = "21.2";
constexpr const char* TypeLibLocale = "409"; // 0x0409

// {E1B7A85D-30A8-41C3-A949-696E58CC2F53}
constexpr ctl::Guid LIBID_Ravelle = {
    0xE1B7A85D, 0x30A8, 0x41C3, {0xA9, 0x49, 0x69, 0x6E, 0x58, 0xCC, 0x2F, 0x53}};
// {19332D95-30DE-4F42-A0D8-478349FE98D0}
constexpr ctl::Guid CLSID_HyperLink = {
    0x19332D95, 0x30DE, 0x4F42, {0xA0, 0xD8, 0x47, 0x83, 0x49, 0xFE, 0x98, 0xD0}};
// _HyperLink, and the two earlier versions of it the class still answers to.
constexpr ctl::Guid IID__HyperLink = {
    0x8550F6BE, 0xFBD3, 0x4453, {0xB6, 0xAF, 0xD4, 0x99, 0x46, 0xD4, 0xB7, 0x01}};
constexpr ctl::Guid IID__HyperLink_1 = {
    0x25C32E42, 0x202C, 0x4389, {0x85, 0x0A, 0xCD, 0xBA, 0x7B, 0xCB, 0x7F, 0xBA}};
constexpr ctl::Guid IID__HyperLink_2 = {
    0xF616BA67, 0x3C84, 0x4811, {0x98, 0x12, 0x8A, 0xBD, 0x9A, 0x14, 0x5F, 0xC2}};
// __HyperLink (events), and its two earlier versions.
constexpr ctl::Guid DIID___HyperLink = {
    0x42DB7B9B, 0x38E3, 0x4BE3, {0xB2, 0x1E, 0xBA, 0xB7, 0xDE, 0x07, 0x30, 0xFD}};
constexpr ctl::Guid DIID___HyperLink_1 = {
    0xD137081A, 0x0C84, 0x41FD, {0x95, 0x5E, 0xC0, 0x0C, 0x4D, 0x74, 0x03, 0xB6}};
constexpr ctl::Guid DIID___HyperLink_2 = {
    0xA27618CC, 0x7373, 0x4F6A, {0x97, 0x18, 0xED, 0x49, 0xAF, 0x26, 0x3A, 0xC3}};
// PropertyPage1 and its interface _PropertyPage1.
constexpr ctl::Guid CLSID_PropertyPage1 = {
    0xD5946FAC, 0xE694, 0x4B0C, {0xA1, 0x2C, 0xC8, 0xFD, 0xDE, 0x16, 0xB5, 0x3D}};
constexpr ctl::Guid IID__PropertyPage1 = {
    0x26D790AD, 0xE68B, 0x4EBD, {0xBF, 0x99, 0x44, 0x97, 0x74, 0xAD, 0x2A, 0xD3}};

// The version record.
constexpr const char* FileDescription = "Hyperlink Command Button Control";
constexpr const char* ProductName = "HyperLink";
constexpr const char* FileVersion = "2.00.0001";
constexpr uint16_t VersionMajor = 2, VersionMinor = 0, VersionRevision = 1;

} // namespace ravelle
