#include "app/ObjectTypeQuilAOClassNameTable.h"

#include "platform/rtl/CodePage.h"

namespace {

struct TRegistration {
    const char* Name;
    std::int32_t ObjectType;
};

// Grouped by object type, ascending; within a type in the order of registration.
constexpr TRegistration kRegistrations[] = {
    {"TProjectFactory", 90},
    {"TProjectFolderFactory", 91},
    {"TProjectFileWrapperFactory", 92},
    {"TProjectModelWrapperFactory", 93},
    {"TSelectedOTPsFactory", 118},
    {"TSelectedOTPsClassContainerFactory", 119},
    {"TSelectedOTPsPropertyFactory", 120},
    {"TSelectedOTPsFolderFactory", 121},
    {"TMacroFactory", 121},
    {"TTemplateFactory", 122},
    {"TNoteFactory", 1001},
    {"TNoteLineFactory", 1003},
    {"TToDoFactory", 1004},
    {"TCategoryFactory", 1006},
    {"TModelTitleFactory", 1011},
    {"TUserRightObjectFactory", 1013},
    {"TRightFactory", 1014},
    {"TUserFactory", 1015},
    {"TUserGroupRelationFactory", 1016},
    {"TUserGroupFactory", 1017},
    {"TUserRightObjectPrivilegeFactory", 1018},
    {"TUserRightOperationFactory", 1019},
    {"TInstanceUserGroupRelationFactory", 1020},
    {"TVerificatorFactory", 1043},
    {"TCodeGeneratorFactory", 1044},
    {"TUniqueListFactory", 1049},
    {"TValidValueRangeIntFactory", 1050},
    {"TValidValueRangeFloatFactory", 1051},
    {"TValidValueEnumerationItemIntFactory", 1052},
    {"TValidValueEnumerationItemFloatFactory", 1053},
    {"TValidValueEnumerationItemWstrFactory", 1054},
    {"TValidValueIntFactory", 1055},
    {"TValidValueFloatFactory", 1056},
    {"TValidValueWStrFactory", 1057},
    {"TValidValuesIntFactory", 1058},
    {"TValidValuesFloatFactory", 1059},
    {"TValidValuesWStrFactory", 1060},
    {"TReportHTMLConfigFactory", 1062},
    {"TReportRTFConfigFactory", 1063},
    {"TReportPDFConfigFactory", 1065},
    {"TDefaultDataSourceImportZMR2Factory", 1066},
    {"TDefaultDataSourceREFactory", 1067},
    {"TDefaultDataSourceConvertorFactory", 1068},
    {"TDefaultDataSourceImportERDFactory", 1069},
    {"TOrderSettingsItemFactory", 1070},
    {"TOrderSettingsFactory", 1071},
    {"TOrderSettingsAvailableItemFactory", 1072},
    {"TImageFactory", 1073},
    {"TRectangleFactory", 1074},
    {"TEllipseFactory", 1075},
    {"TSimpleTextFactory", 1076},
    {"TLabelQuadrangleFactory", 1077},
    {"TLabelEllipseFactory", 1078},
    {"TWorkingSetFactory", 1080},
    {"TExportExcelManagerFactory", 1082},
    {"TImportExcelManagerFactory", 1083},
    {"TSubDictionaryFactory", 1201},
    {"TDictionaryItemFactory", 1202},
    {"TKeyWordFactory", 1203},
    {"TDictionarySettingsFactory", 1204},
    {"TPERVerificator2MYFactory", 1245},
    {"TPERVerificator2MY50Factory", 1245},
    {"TPERVerificator2MY51Factory", 1245},
    {"TPERVerificator2MY55Factory", 1245},
    {"TPERVerificator2Factory", 1245},
    {"TLERVerificator2Factory", 1245},
    {"TVerificator2Factory", 1245},
    {"TPERVerificator2MSFactory", 1245},
    {"TPERVerificator2MS05Factory", 1245},
    {"TPERVerificator2MS08Factory", 1245},
    {"TPERVerificator2MS12Factory", 1245},
    {"TPERVerificator2DBzOSFactory", 1245},
    {"TPERVerificator2DBzOS9Factory", 1245},
    {"TPERVerificator2DBzOS10Factory", 1245},
    {"TPERVerificator2IG93Factory", 1245},
    {"TPERVerificator2IG100Factory", 1245},
    {"TPERVerificator2IGFactory", 1245},
    {"TPERVerificator2MAFactory", 1245},
    {"TPERVerificator2MA0xFactory", 1245},
    {"TPERVerificator2MA0710Factory", 1245},
    {"TPERVerificator2TR130Factory", 1245},
    {"TPERVerificator2TRFactory", 1245},
    {"TPERVerificator2MZFactory", 1245},
    {"TPERVerificator2MZ00Factory", 1245},
    {"TPERVerificator2MS2kFactory", 1245},
    {"TPERVerificator2ASFactory", 1245},
    {"TPERVerificator2AS125Factory", 1245},
    {"TPERVerificator2AS15Factory", 1245},
    {"TPERVerificator2AS155Factory", 1245},
    {"TPERVerificator2AS157Factory", 1245},
    {"TPERVerificator2AN11Factory", 1245},
    {"TPERVerificator2ANFactory", 1245},
    {"TPERVerificator2IQ15Factory", 1245},
    {"TPERVerificator2IQFactory", 1245},
    {"TPERVerificator2SLFactory", 1245},
    {"TPERVerificator2SL37Factory", 1245},
    {"TPERVerificator2ORFactory", 1245},
    {"TPERVerificator2OR9Factory", 1245},
    {"TPERVerificator2OR10Factory", 1245},
    {"TPERVerificator2OR11R2Factory", 1245},
    {"TPERVerificator2OR11Factory", 1245},
    {"TPERVerificator2OR12Factory", 1245},
    {"TPERVerificator2PGFactory", 1245},
    {"TPERVerificator2PG81Factory", 1245},
    {"TPERVerificator2PG82Factory", 1245},
    {"TPERVerificator2PG83Factory", 1245},
    {"TPERVerificator2PG84Factory", 1245},
    {"TPERVerificator2PG90Factory", 1245},
    {"TPERVerificator2PG91Factory", 1245},
    {"TPERVerificator2PG92Factory", 1245},
    {"TPERVerificator2GPFactory", 1245},
    {"TPERVerificator2GP41Factory", 1245},
    {"TPERVerificator2GP42Factory", 1245},
    {"TPERVerificator2DBFactory", 1245},
    {"TPERVerificator2DB8Factory", 1245},
    {"TPERVerificator2DB9Factory", 1245},
    {"TPERVerificator2DB95Factory", 1245},
    {"TPERVerificator2DB97Factory", 1245},
    {"TPERVerificator2DB101Factory", 1245},
    {"TUniqueConflictFactory", 1246},
    {"TWorkSpaceShapeNoteFactory", 1501},
    {"TWorkSpaceLineNoteFactory", 1503},
    {"TWorkSpaceShapeModelTitleFactory", 1504},
    {"TWorkSpaceShapeCategoriesFactory", 1505},
    {"TWorkSpaceShapeImageFactory", 1506},
    {"TWorkSpaceShapeRectangleFactory", 1507},
    {"TWorkspaceShapeEllipseFactory", 1508},
    {"TWorkSpaceShapeSimpleTextFactory", 1509},
    {"TWorkSpaceShapeLabelQuadrangleFactory", 1510},
    {"TWorkSpacePageFactory", 1511},
    {"TWorkSpaceShapeLabelEllipseFactory", 1512},
    {"TPERModelFactory", 2001},
    {"TPEREntityFactory", 2002},
    {"TPERAttributeFactory", 2003},
    {"TPERRelationFactory", 2004},
    {"TPERViewFactory", 2005},
    {"TPERDomainFactory", 2006},
    {"TPERDictTypeFactory", 2007},
    {"TPERUserDataTypeFactory", 2008},
    {"TPERDataTypeFactory", 2009},
    {"TPERKeyConstraintFactory", 2010},
    {"TPERKeyConstraintItemFactory", 2011},
    {"TPERIndexFactory", 2012},
    {"TPERIndexItemFactory", 2013},
    {"TPERForeignKeyFactory", 2014},
    {"TPERProcedureFactory", 2015},
    {"TPERTriggerEntityFactory", 2016},
    {"TPERDefaultFactory", 2017},
    {"TPERRuleFactory", 2018},
    {"TPERCheckConstraintFactory", 2019},
    {"TPERDatabaseDefFactory", 2022},
    {"TPERSchemaFactory", 2024},
    {"TPERVerificatorFactory", 2026},
    {"TPERCodeGeneratorMSFactory", 2027},
    {"TPERCodeGeneratorFactory", 2027},
    {"TPERCodeGeneratorExtFactory", 2027},
    {"TPERCodeGeneratorMS08Factory", 2027},
    {"TPERCodeGeneratorMS12Factory", 2027},
    {"TPERCodeGeneratorORFactory", 2027},
    {"TPERCodeGeneratorOR10Factory", 2027},
    {"TPERCodeGeneratorOR11Factory", 2027},
    {"TPERCodeGeneratorOR11R2Factory", 2027},
    {"TPERCodeGeneratorOR12Factory", 2027},
    {"TPERCodeGeneratorMS05Factory", 2027},
    {"TPERCodeGeneratorOR9Factory", 2027},
    {"TPERFunctionFactory", 2028},
    {"TPERCheckConstraintEntityFactory", 2029},
    {"TPERCheckConstraintAttributeFactory", 2030},
    {"TPERCheckConstraintDomainFactory", 2031},
    {"TPERTriggerViewFactory", 2032},
    {"TPERSynonymFactory", 2033},
    {"TPERMaterializedViewFactory", 2035},
    {"TPERRelationViewFactory", 2036},
    {"TPERViewAttributeFactory", 2037},
    {"TPERViewAttributeOrderByFactory", 2038},
    {"TPERViewAttributeGroupFactory", 2039},
    {"TPERRenamerLogFactory", 2041},
    {"TPERExtendedPropertyFactory", 2042},
    {"TPERWorkSpaceFactory", 2501},
    {"TWorkSpaceShapePEREntityFactory", 2502},
    {"TWorkSpaceShapePERViewFactory", 2503},
    {"TWorkSpaceLinePERRelationFactory", 2504},
    {"TWorkSpaceLinePERRelationViewFactory", 2505},
    {"TWorkSpaceShapePERMaterializedViewFactory", 2506},
    {"TRECommandFactory", 2550},
    {"TLERModelDefFactory", 4001},
    {"TLERDataTypeFactory", 4002},
    {"TLERModelFactory", 4003},
    {"TLEREntityFactory", 4004},
    {"TLERRelationFactory", 4005},
    {"TLERInheritanceFactory", 4006},
    {"TLERAttributeFactory", 4007},
    {"TLERRuleFactory", 4008},
    {"TLERDomainFactory", 4009},
    {"TLERDefaultFactory", 4010},
    {"TLERUniqueIdentifierFactory", 4011},
    {"TLERUniqueIdentifierItemFactory", 4012},
    {"TLERInheritanceParentLinkFactory", 4013},
    {"TLERInheritanceChildLinkFactory", 4014},
    {"TLERRuleItemFactory", 4015},
    {"TLERDomainRuleItemFactory", 4016},
    {"TLERWorkSpaceFactory", 4501},
    {"TLERWorkSpaceShapeEntityFactory", 4502},
    {"TLERWorkSpaceLineRelationFactory", 4503},
    {"TLERWorkSpaceShapeInheritanceFactory", 4504},
    {"TLERWorkSpaceLineInheritanceParentFactory", 4505},
    {"TLERWorkSpaceLineInheritanceChildFactory", 4506},
    {"TREManagerFactory", 7501},
    {"TREAliasFactory", 7503},
    {"TREModelDefProviderFactory", 7504},
    {"TREDataSourceFactory", 7505},
    {"TREDataProviderADO2Factory", 7506},
    {"TREDataProviderXMLFileFactory", 7506},
    {"TREDataProviderTextFileFactory", 7506},
    {"TREDataProviderDovek5Factory", 7506},
    {"TREDataProviderErwinFactory", 7506},
    {"TREDataProviderDAOFactory", 7506},
    {"TREDataProviderFactory", 7506},
    {"TREDataMigratorFactory", 7507},
    {"TRESettingsFactory", 7508},
    {"TObjectIdentifierFactory", 7509},
    {"TREDatasetFactory", 7510},
    {"TREQueryUniversalFactory", 7511},
    {"TREQueryFactory", 7511},
    {"TREDataProviderAccessFactory", 7533},
    {"TProvaskClientFactory", 7537},
    {"TProvaskNativeTCPIPFactory", 7538},
    {"TREDataProviderAccess0710Factory", 7543},
    {"TProvaskClientDB2Factory", 7545},
    {"TProvaskClientPGFactory", 7546},
    {"TProvaskClientMSFactory", 7547},
    {"TProvaskClientSLFactory", 7548},
    {"TProvaskClientASEFactory", 7549},
    {"TVCSBaseRepositoryFactory", 8000},
    {"TVCSBaseProviderFactory", 8001},
    {"TVCSManagerFactory", 8002},
    {"TConvertorFactory", 25000},
    {"TConvertorObjectConversionFactory", 25001},
    {"TConvertorNodeFactory", 25002},
    {"TConvertorRuleFactory", 25003},
    {"TConvertorWarningFactory", 25065},
    {"TConvertorRuleEnvelopeFactory", 25066},
    {"TConvertorOTPsFactory", 25080},
};

// Names that the program registers a second time (with the same object type).
constexpr TRegistration kRepeatedRegistrations[] = {
    {"TMacroFactory", 121},          {"TTemplateFactory", 122},
    {"TCodeGeneratorFactory", 1044}, {"TOrderSettingsItemFactory", 1070},
    {"TOrderSettingsFactory", 1071}, {"TOrderSettingsAvailableItemFactory", 1072},
};

} // namespace

void TObjectTypeQuilAOClassNameTable::Add(const QByteArray& factoryClassName, std::int32_t objectType)
{
    FLines.push_back({factoryClassName, objectType});
}

int TObjectTypeQuilAOClassNameTable::IndexOf(const QByteArray& factoryClassName) const
{
    const QByteArray key = rtl::AsciiUpper(factoryClassName);
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].Name.size() == key.size() && rtl::AsciiUpper(FLines[i].Name) == key)
            return static_cast<int>(i);
    return -1;
}

bool TObjectTypeQuilAOClassNameTable::FindObjectType(const QByteArray& factoryClassName,
                                                     std::int32_t& objectType) const
{
    const int index = IndexOf(factoryClassName);
    if (index < 0) return false;
    objectType = ObjectType(index);
    return true;
}

QList<QByteArray> TObjectTypeQuilAOClassNameTable::FactoryClassNames(std::int32_t objectType) const
{
    QList<QByteArray> names;
    for (const TLine& line : FLines)
        if (line.ObjectType == objectType && !names.contains(line.Name)) names.append(line.Name);
    return names;
}

void AddObjectType(TObjectTypeQuilAOClassNameTable& table, const QByteArray& factoryClassName,
                   std::int32_t objectType)
{
    table.Add(factoryClassName, objectType);
}

void RegisterObjectTypeClassNames(TObjectTypeQuilAOClassNameTable& table)
{
    for (const TRegistration& r : kRegistrations)
        AddObjectType(table, QByteArray(r.Name), r.ObjectType);
    for (const TRegistration& r : kRepeatedRegistrations)
        AddObjectType(table, QByteArray(r.Name), r.ObjectType);
}

const TObjectTypeQuilAOClassNameTable& ObjectTypeClassNames()
{
    static const TObjectTypeQuilAOClassNameTable table = [] {
        TObjectTypeQuilAOClassNameTable t;
        RegisterObjectTypeClassNames(t);
        return t;
    }();
    return table;
}
