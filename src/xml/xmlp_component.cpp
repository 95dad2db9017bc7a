// The XML component: its ids bound to the XMLp engine.
#include "framework/component_object.h"
#include "xml/xmlp_engine.h"
#include "zentrik/xmlp.h"

namespace zentrik::xml {
namespace {

using E = XmlpEngine;

// Each row ties a property id to engine members passed as template arguments, so a mistyped member
// fails at compile time. Rows with two members name a getter and a setter; IntProp and TextProp
// rows with one name only a getter. List rows add the member that counts their items: the prefix
// and URI rows share NamespaceCount, so both accessors must accept the same indexes, as must the
// attribute rows under AttrCount and the child rows under ChildCount.
const Property<E> kProperties[] = {
    BoolProp<E, &E::BuildDom, &E::SetBuildDom>(ZK_XMLP_PROP_BUILD_DOM),
    TextProp<E, &E::ExtraNameChars, &E::SetExtraNameChars>(ZK_XMLP_PROP_EXTRA_NAME_CHARS),
    TextProp<E, &E::ExtraWhitespaceChars, &E::SetExtraWhitespaceChars>(
        ZK_XMLP_PROP_EXTRA_WHITESPACE_CHARS),
    BoolProp<E, &E::FlushTextAtLineEnd, &E::SetFlushTextAtLineEnd>(
        ZK_XMLP_PROP_FLUSH_TEXT_AT_LINE_END),
    IntProp<E, &E::NamespaceCount>(ZK_XMLP_PROP_NAMESPACE_COUNT),
    List<E, &E::NamespaceCount>(TextProp<E, &E::NamespacePrefix>(ZK_XMLP_PROP_NAMESPACE_PREFIX)),
    List<E, &E::NamespaceCount>(TextProp<E, &E::NamespaceUri>(ZK_XMLP_PROP_NAMESPACE_URI)),
    IntProp<E, &E::ParsePosition>(ZK_XMLP_PROP_PARSE_POSITION),
    BoolProp<E, &E::Validate, &E::SetValidate>(ZK_XMLP_PROP_VALIDATE),
    IntProp<E, &E::AttrCount>(ZK_XMLP_PROP_ATTR_COUNT),
    List<E, &E::AttrCount>(TextProp<E, &E::AttrName>(ZK_XMLP_PROP_ATTR_NAME)),
    List<E, &E::AttrCount>(TextProp<E, &E::AttrNamespace>(ZK_XMLP_PROP_ATTR_NAMESPACE)),
    List<E, &E::AttrCount>(TextProp<E, &E::AttrPrefix>(ZK_XMLP_PROP_ATTR_PREFIX)),
    List<E, &E::AttrCount>(TextProp<E, &E::AttrValue>(ZK_XMLP_PROP_ATTR_VALUE)),
    IntProp<E, &E::ChildCount>(ZK_XMLP_PROP_CHILD_COUNT),
    List<E, &E::ChildCount>(TextProp<E, &E::ChildName>(ZK_XMLP_PROP_CHILD_NAME)),
    List<E, &E::ChildCount>(TextProp<E, &E::ChildNamespace>(ZK_XMLP_PROP_CHILD_NAMESPACE)),
    List<E, &E::ChildCount>(TextProp<E, &E::ChildPrefix>(ZK_XMLP_PROP_CHILD_PREFIX)),
    List<E, &E::ChildCount>(TextProp<E, &E::ChildText>(ZK_XMLP_PROP_CHILD_TEXT)),
    TextProp<E, &E::ElementName>(ZK_XMLP_PROP_ELEMENT_NAME),
    TextProp<E, &E::ElementNamespace>(ZK_XMLP_PROP_ELEMENT_NAMESPACE),
    TextProp<E, &E::ParentName>(ZK_XMLP_PROP_PARENT_NAME),
    TextProp<E, &E::XPath, &E::SetXPathText>(ZK_XMLP_PROP_XPATH),
    TextProp<E, &E::ElementPrefix>(ZK_XMLP_PROP_ELEMENT_PREFIX),
    TextProp<E, &E::SubTree>(ZK_XMLP_PROP_SUB_TREE),
    TextProp<E, &E::ElementText>(ZK_XMLP_PROP_ELEMENT_TEXT),
};

// The engine members named in Call rows must all fit the one form that this template accepts. The
// configuration row names no member: ConfigMethod gets only the engine type and the id.
const Method<E> kMethods[] = {
    Call<E, &E::AttrMethod>(ZK_XMLP_METHOD_ATTR),
    ConfigMethod<E>(ZK_XMLP_METHOD_CONFIG),
    Call<E, &E::FlushMethod>(ZK_XMLP_METHOD_FLUSH),
    Call<E, &E::InputMethod>(ZK_XMLP_METHOD_INPUT),
    Call<E, &E::LoadDomMethod>(ZK_XMLP_METHOD_LOAD_DOM),
    Call<E, &E::ParseFileMethod>(ZK_XMLP_METHOD_PARSE_FILE),
    Call<E, &E::ResetMethod>(ZK_XMLP_METHOD_RESET),
    Call<E, &E::SaveDomMethod>(ZK_XMLP_METHOD_SAVE_DOM),
};

// Pairs the engine's own code for an event with its public id. Both stand in the row, so the two
// numberings need not agree.
const EventBinding kEvents[] = {
    {kXmlEventCharacters, ZK_XMLP_EVENT_CHARACTERS},
    {kXmlEventComment, ZK_XMLP_EVENT_COMMENT},
    {kXmlEventEndElement, ZK_XMLP_EVENT_END_ELEMENT},
    {kXmlEventEndPrefixMapping, ZK_XMLP_EVENT_END_PREFIX_MAPPING},
    {kXmlEventError, ZK_XMLP_EVENT_ERROR},
    {kXmlEventEvaluateEntity, ZK_XMLP_EVENT_EVALUATE_ENTITY},
    {kXmlEventIgnorableWhitespace, ZK_XMLP_EVENT_IGNORABLE_WHITESPACE},
    {kXmlEventMeta, ZK_XMLP_EVENT_META},
    {kXmlEventProcessingInstruction, ZK_XMLP_EVENT_PROCESSING_INSTRUCTION},
    {kXmlEventSpecialSection, ZK_XMLP_EVENT_SPECIAL_SECTION},
    {kXmlEventStartElement, ZK_XMLP_EVENT_START_ELEMENT},
    {kXmlEventStartPrefixMapping, ZK_XMLP_EVENT_START_PREFIX_MAPPING},
};

}  // namespace
}  // namespace zentrik::xml

using zentrik::xml::kEvents;
using zentrik::xml::kMethods;
using zentrik::xml::kProperties;
using zentrik::xml::XmlpEngine;
// The export stands at global scope, so the using-declarations above bring in the engine and the
// tables. The tables sit in an unnamed namespace, visible in this source file alone, so the export
// has to stay here with them.
ZENTRIK_EXPORT_COMPONENT(XMLp, XmlpEngine, kProperties, kMethods, kEvents,
                         zentrik::StaticKind::kNone)
